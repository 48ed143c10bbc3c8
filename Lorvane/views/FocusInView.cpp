// The focus is seen with its reason, before the control takes it; it is followed after the turn's
// events and layouts ran: the control has made its current item by then (a grid its first card), and
// a control the program focuses as it builds a page has its place.
#include "Lorvane/views/FocusInView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/ScrollReveal.h"
#include "TamselUI/BrandFocusRing.h"

namespace lorvane {

FocusInView::FocusInView(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

FocusInView::~FocusInView() { qApp->removeEventFilter(this); }

bool FocusInView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType()) return false;
    if (ScrollReveal::follows(static_cast<QFocusEvent*>(event)->reason())) {
        followed(static_cast<QWidget*>(watched));
    } else {
        // A click or a window given back since: the keyboard's earlier move is not followed now.
        pending_ = nullptr;
    }
    return false;
}

void FocusInView::followed(QWidget* now) {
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
    if (auto* items = dynamic_cast<PaintedItems*>(&control)) {
        if (const std::optional<QRect> current = items->currentItemRect()) {
            ScrollReveal::reveal(items->itemSurface(), *current);
            return;
        }
    }
    // A control with a ring needs the ring's room too; a list or card that draws its focus itself
    // shows it inside its own rectangle.
    const int room = tamsel::WindowFocusRings::ringOf(&control) != nullptr ? tamsel::BrandFocusRing::outset + 1 : 0;
    ScrollReveal::reveal(control, control.rect().adjusted(-room, -room, room, room));
}

}  // namespace lorvane
