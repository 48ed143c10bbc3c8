// A small indeterminate progress arc that turns while it shows, optionally over a dimmed backdrop
// (the artwork while playback prepares).
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace lorvane {

class SessionSpinner final : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor arc;
        // The arc's diameter, centred in the widget; its stroke is 2 points.
        double diameter = 12;
        // A rounded square under the arc filling the widget, when given.
        std::optional<QColor> backdrop{};
        double backdropRadius = 0;
    };

    // The step the arc turns per tick, and the tick.
    static constexpr int stepDegrees = 30;
    static constexpr int tickMilliseconds = 50;

    explicit SessionSpinner(Style style, QWidget* parent = nullptr);

    int angle() const { return angle_; }
    bool isTurning() const { return timer_.isActive(); }
    // One step of the turn, as the timer takes it.
    void step();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    QTimer timer_;
    int angle_ = 0;
};

}  // namespace lorvane
