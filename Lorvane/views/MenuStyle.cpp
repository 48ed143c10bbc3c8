// Menu items in the accent, and flat when they cannot be chosen.
#include "Lorvane/views/MenuStyle.h"

#include "Lorvane/views/SessionTheme.h"

#include <QStyleOptionMenuItem>

namespace lorvane {

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    // An etched text under a light shadow reads as raised, which is how a usable item looks.
    if (hint == SH_EtchDisabledText) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // A menu is a window of its own and so takes the application's palette, not the window's
    // accent: the accent of the window it opens over is given to its highlighted item here.
    QStyleOptionMenuItem accented(*item);
    const QColor accent = SessionTheme::paletteOf(widget).color();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        accented.palette.setColor(group, QPalette::Highlight, accent);
        accented.palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // Whatever the base style etches a disabled text with is drawn in no colour.
    accented.palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    QProxyStyle::drawControl(element, &accented, painter, widget);
}

}  // namespace lorvane
