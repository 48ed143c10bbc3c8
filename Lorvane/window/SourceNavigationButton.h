// The capsule buttons of the header row and the sidebar toggle: one symbol in a faint white
// capsule that brightens when hovered, selected or pressed, with a thin white outline.
#pragma once

#include <QObject>

#include "Lorvane/views/SessionStyles.h"

#include "TamselUI/KitButton.h"

namespace lorvane {

class SourceNavigationButton final : public tamsel::KitButton {
    Q_OBJECT
public:
    // `title` is the accessible name and the help text; the button shows only the symbol, in a
    // square of `side` points at the default text size; the symbol grows with the text and the
    // square with it.
    SourceNavigationButton(const QString& title, const QString& symbol, int side = 32, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    ControlState state() const { return {isEnabled(), isDown(), isHovered(), selected_}; }

    // The capsule's white opacity: 0.07 disabled; enabled 0.16 pressed, else 0.12 selected or
    // hovered, else 0.07.
    static double fillOpacity(const ControlState& state);
    static QColor foreground(bool enabled);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintSurface(QPainter& painter) const;
    // 16 points at the default text size.
    double symbolSide() const;

    QString symbol_;
    int side_;
    bool selected_ = false;
};

}  // namespace lorvane
