// The status shown by the menu panel's header dot, with its colour per appearance.
#pragma once

#include "TamselUI/ColorScheme.h"

#include <QColor>

#include <array>

namespace tamsel {

enum class PanelStatus { working, off, attention, recording };

inline constexpr std::array allPanelStatuses{PanelStatus::working, PanelStatus::off,
                                             PanelStatus::attention, PanelStatus::recording};

QColor panelStatusColor(PanelStatus status, ColorScheme scheme);

}  // namespace tamsel
