// The menu colours over a given palette.
#include "Lorvane/views/SessionMenuPalette.h"
#include "Lorvane/views/SessionStyles.h"

#include "Lorvane/views/SessionBackground.h"

namespace lorvane {

QPalette SessionMenuPalette::over(QPalette palette) {
    // The window's backdrop and text rather than the lighter grey of a stock dark palette.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        palette.setColor(role, QColor(SessionBackground::base));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, SessionColors::opaque(SessionColors::brightText));
        // An unavailable command reads as dimmed, not as one that can be chosen.
        palette.setColor(QPalette::Disabled, role, QColor(0x8E8E93));
    }
    return palette;
}

}  // namespace lorvane
