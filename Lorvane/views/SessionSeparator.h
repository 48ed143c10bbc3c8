// A thin line in the separator grey at 0.55, across or along the space it is given.
#pragma once

#include <QWidget>

namespace lorvane {

class SessionSeparator final : public QWidget {
    Q_OBJECT
public:
    SessionSeparator(bool vertical, double thickness, QWidget* parent = nullptr);

    bool isVertical() const { return vertical_; }
    double thickness() const { return thickness_; }
    // The line's rectangle, centred across the widget.
    QRectF lineRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_;
    double thickness_;
};

}  // namespace lorvane
