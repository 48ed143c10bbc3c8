// The busy glyph of the load notices: a small arc that turns a step each tick of the page clock
// while it shows, or the still hourglass when the user asked for reduced motion.
#pragma once

#include <QWidget>

#include <chrono>

#include "Lorvane/pages/PageClock.h"
#include "LorvaneAsync/TaskHandle.h"

namespace lorvane {

class PageLoadIndicator final : public QWidget {
    Q_OBJECT
public:
    static constexpr int stepDegrees = 30;
    static constexpr std::chrono::milliseconds tick{50};

    PageLoadIndicator(PageClock clock, QWidget* parent = nullptr);
    ~PageLoadIndicator() override;

    bool isStill() const { return still_; }
    bool isTurning() const { return turning_; }
    int angle() const { return angle_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void startTurning();
    void stopTurning();

    PageClock clock_;
    bool still_ = false;
    bool turning_ = false;
    int angle_ = 0;
    QWidget* hourglass_ = nullptr;
    async::TaskHandle<void> turn_{};
};

}  // namespace lorvane
