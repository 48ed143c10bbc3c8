// Panel status colours.
#include "TamselUI/PanelStatus.h"

#include "TamselUI/Palette.h"
#include "TamselUI/SystemColor.h"

namespace tamsel {

// Gives the colour of a panel status in the current scheme; a value that matches no case yields an
// invalid QColor.
QColor panelStatusColor(PanelStatus status, ColorScheme scheme) {
    switch (status) {
    case PanelStatus::working: return PrivacyGreen::color(scheme);
    case PanelStatus::off: return BrandPalette::mutedText(scheme);
    case PanelStatus::attention: return BrandPalette::warning(scheme);
    case PanelStatus::recording: return systemColor(SystemColor::red, scheme);
    }
    return {};
}

}  // namespace tamsel
