// Umbrella header of TamselPreferences.
#pragma once
