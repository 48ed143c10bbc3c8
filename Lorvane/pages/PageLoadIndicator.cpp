// The arc or the hourglass, chosen when shown; the arc's turn is a task sleeping on the page clock.
#include "Lorvane/pages/PageLoadIndicator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Spawn.h"
#include "TamselUI/Environment.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

// Shows either a still hourglass child or an arc painted by the widget itself. The choice is made
// at construction and again at each show, then a spawned task advances the angle and asks for a
// repaint after every sleep. Hiding or destroying the widget cancels that task, and the angle is
// kept, so the next show carries on from it.
PageLoadIndicator::PageLoadIndicator(PageClock clock, QWidget* parent) : QWidget(parent), clock_(clock) {
    setFixedSize(16, 16);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    build();
}

PageLoadIndicator::~PageLoadIndicator() { stopTurning(); }

void PageLoadIndicator::build() {
    const bool still = tamsel::EnvironmentHost::of(this).reduceMotion;
    // Nothing is rebuilt while the setting matches what is already in place, since every show
    // comes through here.
    if (still == still_ && (hourglass_ != nullptr) == still) return;
    still_ = still;
    delete hourglass_;
    hourglass_ = nullptr;
    if (still_) {
        stopTurning();
        hourglass_ = new tamsel::SymbolView(QStringLiteral("hourglass"),
                                            tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal),
                                            SessionColors::opaque(SessionColors::mutedText), this);
        layout()->addWidget(hourglass_);
    }
    update();
}

void PageLoadIndicator::startTurning() {
    if (turning_ || still_) return;
    turning_ = true;
    async::ContinuousClock& clock = clock_.clock;
    // The task may resume after the widget is gone, so it holds a guarded pointer, and takes the
    // clock by reference rather than reaching it through the widget.
    turn_ = async::spawn(clock_.executor, [&clock, self = QPointer<PageLoadIndicator>(this)]() -> async::Task<void> {
        while (self) {
            try {
                co_await clock.sleep(tick);
            } catch (const async::CancellationError&) {
                co_return;
            }
            // Checked again because the widget can be deleted during the sleep.
            if (!self) co_return;
            // Twelve steps of 30 degrees at 50 ms make a full turn in about 600 ms; 330 wraps to
            // 0.
            self->angle_ = (self->angle_ + stepDegrees) % 360;
            self->update();
        }
    });
}

void PageLoadIndicator::stopTurning() {
    if (!turning_) return;
    turning_ = false;
    turn_.cancel();
    turn_ = {};
}

void PageLoadIndicator::showEvent(QShowEvent* event) {
    // Must come before the start, which reads the choice made here.
    build();
    startTurning();
    QWidget::showEvent(event);
}

void PageLoadIndicator::hideEvent(QHideEvent* event) {
    stopTurning();
    QWidget::hideEvent(event);
}

void PageLoadIndicator::paintEvent(QPaintEvent*) {
    if (still_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SessionColors::opaque(SessionColors::mutedText), 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    constexpr double diameter = 12;
    const QPointF centre = QRectF(rect()).center();
    // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the minus sign turns
    // the arc clockwise; 270 degrees leave a quarter open.
    painter.drawArc(QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter), -angle_ * 16,
                    270 * 16);
}

}  // namespace lorvane
