// The focus is followed once when it moves, and once more after the turn's layouts ran: a control
// the program focuses as it builds a page has its place only then.
#include "Lorvane/views/FocusInView.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "Lorvane/views/ScrollReveal.h"
#include "TamselUI/BrandFocusRing.h"

namespace lorvane {

FocusInView::FocusInView(QObject* owner) : QObject(owner) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followed(now); });
}

void FocusInView::followed(QWidget* now) {
    if (now == nullptr) return;
    show(*now);
    const bool queued = pending_ != nullptr;
    pending_ = now;
    if (queued) return;
    QTimer::singleShot(0, this, [this] {
        QWidget* control = pending_;
        pending_ = nullptr;
        if (control != nullptr && control->hasFocus()) show(*control);
    });
}

void FocusInView::show(QWidget& control) {
    if (!control.isVisible()) return;
    // A control with a ring needs the ring's room too; a list or card that draws its focus itself
    // shows it inside its own rectangle (a long list brings its current row into view itself).
    const int room = tamsel::WindowFocusRings::ringOf(&control) != nullptr ? tamsel::BrandFocusRing::outset + 1 : 0;
    ScrollReveal::reveal(control, control.rect().adjusted(-room, -room, room, room));
}

}  // namespace lorvane
