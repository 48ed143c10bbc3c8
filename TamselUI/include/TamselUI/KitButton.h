// A button whose look is drawn by its owner: it may hold child widgets in a layout, tracks the
// pointer, and hands its state to a paint function. The whole rectangle takes clicks.
#pragma once

#include "TamselUI/Environment.h"

#include <QAbstractButton>

#include <functional>

namespace tamsel {

class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const KitButton&)>;

    explicit KitButton(QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    // For tests and for hosts that drive the hover state themselves.
    void setHovered(bool hovered);
    void setPainter(Painter painter) { painter_ = std::move(painter); }
    Environment environment() const { return EnvironmentHost::of(this); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void hoveredChanged(bool hovered);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void updateCursor();

    Painter painter_;
    bool hovered_ = false;
};

}  // namespace tamsel
