// Umbrella header of the core: the platform-free values and rules every other part uses.
#pragma once
