// The program's menus: the item under the keys or the pointer is filled with the window's accent,
// and an item that cannot be chosen is drawn dimmed, flat, without the raised shadow that would
// make it look like one that can.
#pragma once

#include <QProxyStyle>

namespace lorvane {

class MenuStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace lorvane
