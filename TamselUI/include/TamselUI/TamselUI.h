// Umbrella header of TamselUI.
#pragma once
