// The focus is seen with its reason, before the control takes it; it is followed after the turn's
// events and layouts ran: the control has made its current item by then (a grid its first card), and
// a control the program focuses as it builds a page has its place.
#include "Lorvane/views/FocusInView.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <utility>

#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/ScrollReveal.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/Environment.h"

namespace lorvane {

FocusInView::FocusInView(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

FocusInView::~FocusInView() { qApp->removeEventFilter(this); }

namespace {

// The rectangle that shows the control's focus: a painted view's current item, else the control
// with its ring's room.
std::pair<QWidget*, QRect> focusArea(QWidget& control) {
    if (auto* items = dynamic_cast<PaintedItems*>(&control)) {
        if (const std::optional<QRect> current = items->currentItemRect()) return {&items->itemSurface(), *current};
    }
    const int room = tamsel::WindowFocusRings::ringOf(&control) != nullptr ? tamsel::BrandFocusRing::outset + 1 : 0;
    return {&control, control.rect().adjusted(-room, -room, room, room)};
}

}  // namespace

bool FocusInView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::WindowActivate:
            if (watched->isWidgetType()) schedulePlace();
            return false;
        case QEvent::MouseButtonPress:
            if (watched->isWidgetType()) placedIn(static_cast<QWidget*>(watched)->window()).keys = false;
            return false;
        case QEvent::FocusIn: break;
        default: return false;
    }
    if (!watched->isWidgetType()) return false;
    note(*static_cast<QWidget*>(watched));
    schedulePlace();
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
        if (control != nullptr && control->hasFocus()) {
            show(*control);
            // The keyboard brought it: kept in view from here, even where the page's range had not
            // yet grown for it.
            brought_ = control;
            schedulePlace();
        }
    });
}

void FocusInView::schedulePlace() {
    if (std::exchange(placeQueued_, true)) return;
    QTimer::singleShot(0, this, [this] {
        placeQueued_ = false;
        checkPlace();
    });
}

void FocusInView::checkPlace() {
    // The page's layouts first: a scroll area's range must hold the move before it follows it.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A window in the background keeps its record: the page may change under a sheet, and the
    // control is followed when the keys come back to it.
    QWidget* control = QApplication::focusWidget();
    // A painted view keeps its current item in view itself as its rows change. A region holds the
    // keys only while its keeper brings them on (a page rebuilt under them): it is no place the user
    // saw, and following it as it grows would scroll the page away from where they come back.
    if (control == nullptr || !control->isVisible() || dynamic_cast<PaintedItems*>(control) != nullptr ||
        KeyRegion::isRegion(*control)) {
        return;
    }
    QWidget* window = control->window();
    Placed* entry = &placedIn(window);
    const bool keys = entry->keys || tamsel::EnvironmentHost::of(window).keyboardUsed;
    auto [surface, rect] = focusArea(*control);
    QRect place = ScrollReveal::placeOnPage(*surface, rect);
    // How far the scroll areas around it are scrolled: the user's wheel moves that, a view that
    // shrinks under the control (a status line shown below the page) does not.
    QPoint scrolled = place.topLeft() - surface->mapTo(window, rect.topLeft());
    const bool moved = place != entry->place ||
                       (scrolled == entry->scrolled && !ScrollReveal::showsWhole(*surface, rect));
    const bool seen = ScrollReveal::showsWhole(*control, control->rect());
    if (entry->control == control && entry->seen && moved && !keys && !seen) {
        // A pointer's user keeps the page where they look: the keys go to what they see, nearest
        // where the control stood.
        const QPoint stood = entry->place.center() - entry->scrolled;
        QWidget& region = *KeyRegion::of(*control);
        if (QWidget* heir = KeyKeeper::heirInView(region, region.mapFrom(window, stood))) {
            heir->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    // Only where the keyboard is in use: a pointer's user keeps the page where they look.
    if (entry->control == control && entry->whole && moved && keys) {
        // A page that parks its blocks sets its range for the move only once laid out.
        for (QWidget* at = control->parentWidget(); at != nullptr; at = at->parentWidget()) {
            if (auto* parked = dynamic_cast<ParkedBlocks*>(at)) parked->layOutNow();
        }
        show(*control);
        std::tie(surface, rect) = focusArea(*control);
        // Not yet whole (a range still to grow): the record stays, and the next move tries again.
        if (!ScrollReveal::showsWhole(*surface, rect)) return;
        place = ScrollReveal::placeOnPage(*surface, rect);
        scrolled = place.topLeft() - surface->mapTo(window, rect.topLeft());
    }
    const bool brought = std::exchange(brought_, nullptr) == control;
    *entry = Placed{.window = window, .control = control, .place = place, .scrolled = scrolled,
                    .whole = brought || ScrollReveal::showsWhole(*surface, rect),
                    .seen = ScrollReveal::showsWhole(*control, control->rect()), .keys = keys};
}

FocusInView::Placed& FocusInView::placedIn(QWidget* window) {
    placed_.erase(std::remove_if(placed_.begin(), placed_.end(), [](const Placed& each) { return !each.window; }),
                  placed_.end());
    auto entry = std::find_if(placed_.begin(), placed_.end(), [&](const Placed& each) { return each.window == window; });
    if (entry != placed_.end()) return *entry;
    return placed_.emplace_back(Placed{.window = window, .control = nullptr, .place = {}, .scrolled = {}, .whole = false, .seen = false, .keys = false});
}

void FocusInView::note(QWidget& control) {
    // A click's press focuses the control before its release runs what it does: a page that
    // grows at once under it is seen moving it from where the user saw it.
    if (!control.isVisible() || dynamic_cast<PaintedItems*>(&control) != nullptr || KeyRegion::isRegion(control) ||
        !control.window()->isActiveWindow()) {
        return;
    }
    QWidget* window = control.window();
    Placed& entry = placedIn(window);
    // Keys given back to the control they left (a window activated again) are compared with where
    // it stood then.
    if (entry.control == &control) return;
    const auto [surface, rect] = focusArea(control);
    const QRect place = ScrollReveal::placeOnPage(*surface, rect);
    entry = Placed{.window = window, .control = &control, .place = place,
                   .scrolled = place.topLeft() - surface->mapTo(window, rect.topLeft()),
                   .whole = ScrollReveal::showsWhole(*surface, rect),
                   .seen = ScrollReveal::showsWhole(control, control.rect()),
                   .keys = entry.keys || tamsel::EnvironmentHost::of(window).keyboardUsed};
}

void FocusInView::show(QWidget& control) {
    if (!control.isVisible()) return;
    // A control with a ring needs the ring's room too; a list or card that draws its focus itself
    // shows it inside its own rectangle.
    const auto [surface, rect] = focusArea(control);
    ScrollReveal::reveal(*surface, rect);
}

}  // namespace lorvane
