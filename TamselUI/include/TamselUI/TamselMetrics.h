// The kit's layout constants in points, in their declared order, with names for the ones the
// components use.
#pragma once

#include <array>

namespace tamsel::metrics {

inline constexpr std::array<double, 55> all{
    4,  8,  12, 16,  24,  368, 16, 32,  32,  36,  28,  32, 12,  56,  16,  12, 112, 12, 16,
    40, 8,  4,  4,   12,  20,  560, 24, 480, 24,  88,  40, 8,   20,  928, 32, 384, 432, 48,
    32, 48, 80, 44,  12,  16,  28, 32,  496, 560, 176, 768, 32, 44, 32,  40, 28};

inline constexpr double gapTiny = 4;
inline constexpr double gapSmall = 8;
inline constexpr double gapMedium = 12;
inline constexpr double gapLarge = 16;
inline constexpr double gapHuge = 24;
inline constexpr double menuPanelWidth = 368;
inline constexpr double preferencesWidth = 560;
inline constexpr double widePreferencesWidth = 768;
inline constexpr double welcomeWidth = 480;
inline constexpr double windowStartHeight = 480;
inline constexpr double welcomeStepsBlockWidth = 496;
inline constexpr double welcomeIconSize = 88;
inline constexpr double chromeVerticalInset = 80;

}  // namespace tamsel::metrics
