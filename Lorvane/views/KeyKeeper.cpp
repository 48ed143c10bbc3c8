// A going control is seen before Qt moves the keys on (its hide event comes first), a disabled one
// as Qt moves them, a deleted one when they reach nobody; the keys wait on the region and come back
// after the turn's events, when a rebuilt region has its new controls.
#include "Lorvane/views/KeyKeeper.h"

#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/ScrollReveal.h"
#include "TamselUI/Environment.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace lorvane {

namespace {

bool usable(const QWidget& control, const QWidget& region) {
    return (control.focusPolicy() & Qt::TabFocus) != 0 && control.isEnabled() && control.isVisibleTo(&region) &&
           control.focusProxy() == nullptr && !control.isWindow() && control.window() == region.window();
}

// A text field would take Space and the keys meant for the page: it takes them only by its
// identity, or where nothing else can.
bool typesText(const QWidget& control) { return control.testAttribute(Qt::WA_InputMethodEnabled); }

bool within(const QWidget& widget, const QWidget& region) { return &widget == &region || region.isAncestorOf(&widget); }

// Where a control shows in the window: the item whole in view nearest `at` (the window's
// coordinates) for a painted view, else the control itself, whole; none where it does not show so.
std::optional<QRect> shownAt(QWidget& control, QPoint at) {
    if (auto* painted = dynamic_cast<PaintedItems*>(&control)) {
        QWidget& surface = painted->itemSurface();
        std::optional<QRect> best;
        qint64 bestScore = 0;
        for (const int index : painted->itemsInView()) {
            const std::optional<PaintedItem> item = painted->paintedItem(index);
            if (!item || !ScrollReveal::showsWhole(surface, item->rect)) continue;
            const QRect shown(surface.mapTo(surface.window(), item->rect.topLeft()), item->rect.size());
            const QPoint d = shown.center() - at;
            const qint64 score = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (!best || score < bestScore) {
                best = shown;
                bestScore = score;
            }
        }
        return best;
    }
    if (!ScrollReveal::showsWhole(control, control.rect())) return std::nullopt;
    return QRect(control.mapTo(control.window(), QPoint(0, 0)), control.size());
}

bool keysInUse(const QWidget& window) { return tamsel::EnvironmentHost::of(&window).keyboardUsed; }

}  // namespace

KeyKeeper::KeyKeeper(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &KeyKeeper::focusChanged);
}

KeyKeeper::~KeyKeeper() { qApp->removeEventFilter(this); }

KeyKeeper::Window& KeyKeeper::of(QWidget* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const Window& each) { return !each.window; }),
                   windows_.end());
    for (Window& each : windows_) {
        if (each.window == window) return each;
    }
    windows_.push_back(Window{
        .window = window, .held = {}, .returning = std::nullopt, .waiting = std::nullopt, .pressedAt = std::nullopt});
    return windows_.back();
}

QPoint KeyKeeper::centreIn(const QWidget& control, const QWidget& region) {
    return control.mapTo(&region, control.rect().center());
}

QWidget* KeyKeeper::heir(QWidget& region, const QString& identity, QPoint at, bool first) {
    std::vector<QWidget*> controls;
    for (QWidget* each : region.findChildren<QWidget*>()) {
        if (usable(*each, region)) controls.push_back(each);
    }
    if (!identity.isEmpty()) {
        const auto same = std::find_if(controls.begin(), controls.end(),
                                       [&](const QWidget* each) { return KeyRegion::identityOf(*each) == identity; });
        if (same != controls.end()) return *same;
    }
    QWidget* best = nullptr;
    bool bestTypes = true;
    qint64 bestScore = std::numeric_limits<qint64>::max();
    for (QWidget* each : controls) {
        const QPoint place = centreIn(*each, region);
        const QPoint topLeft = each->mapTo(&region, QPoint(0, 0));
        // Reading order: rows first, then across.
        const qint64 score = first ? qint64(topLeft.y()) * 100000 + topLeft.x()
                                   : qint64(place.x() - at.x()) * (place.x() - at.x()) +
                                         qint64(place.y() - at.y()) * (place.y() - at.y());
        const bool types = typesText(*each);
        if (best == nullptr || (bestTypes && !types) || (types == bestTypes && score < bestScore)) {
            best = each;
            bestTypes = types;
            bestScore = score;
        }
    }
    return best;
}

QWidget* KeyKeeper::heirInView(QWidget& region, QPoint at) {
    const QPoint near = region.mapTo(region.window(), at);
    QWidget* best = nullptr;
    QRect bestShown;
    qint64 bestScore = 0;
    for (QWidget* each : region.findChildren<QWidget*>()) {
        if (!usable(*each, region) || typesText(*each)) continue;
        const std::optional<QRect> shown = shownAt(*each, near);
        if (!shown) continue;
        const QPoint d = shown->center() - near;
        const qint64 score = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (best == nullptr || score < bestScore) {
            best = each;
            bestShown = *shown;
            bestScore = score;
        }
    }
    if (auto* painted = dynamic_cast<PaintedItems*>(best)) {
        QWidget& surface = painted->itemSurface();
        painted->takeCurrent({}, surface.mapFrom(surface.window(), bestShown.center()));
    }
    return best;
}

bool KeyKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == KeyRegion::HandOver::type) {
        handOver(*widget, static_cast<KeyRegion::HandOver*>(event)->preferred);
        return true;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->spontaneous()) {
                of(widget->window()).pressedAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            }
            break;
        case QEvent::Hide: {
            // A window minimised or another workspace hides nothing the user left.
            if (event->spontaneous() || widget->isWindow()) break;
            QWidget* window = widget->window();
            if (window->focusWidget() == widget && window->isVisible()) displace(of(window), *widget);
            break;
        }
        case QEvent::WindowActivate:
            if (widget->isWindow()) {
                Window& entry = of(widget);
                entry.returning = entry.held;
                QPointer<QWidget> window = widget;
                // Qt gives the window its focus after this event: look once it has.
                QTimer::singleShot(0, this, [this, window] { returned(window); });
            }
            break;
        case QEvent::Show:
        case QEvent::EnabledChange:
        case QEvent::LayoutRequest:
            for (Window& each : windows_) {
                if (each.waiting && each.waiting->region && within(*widget, *each.waiting->region)) schedule(each);
            }
            break;
        default: break;
    }
    return false;
}

void KeyKeeper::focusChanged(QWidget* old, QWidget* now) {
    // The item current in a painted view as the keys leave it, deleted or not.
    if (old != nullptr) {
        Window& left = of(old->window());
        if (left.held.control == old) left.held.item = KeyRegion::currentOf(*old);
    }
    if (now == nullptr) {
        // Deleted or cleared: which one is known once the turn's deletions ran.
        if (old != nullptr) {
            QPointer<QWidget> window = old->window();
            QTimer::singleShot(0, this, [this, window] { lost(window); });
        }
        return;
    }
    Window& entry = of(now->window());
    if (entry.waiting && (now == entry.waiting->region || now == entry.waiting->interim)) return;
    // A control disabled under the keys (a button while its load runs): Qt has handed them along
    // the window's chain, to wherever that leads, in view or not. They come back to it once enabled.
    if (old != nullptr && old->window() == now->window() && !old->isEnabled() && entry.held.control == old) {
        waitForEnabled(entry, *old);
        return;
    }
    entry.waiting.reset();
    remember(entry, *now);
}

void KeyKeeper::remember(Window& entry, QWidget& control) {
    entry.held.control = &control;
    entry.held.regions.clear();
    for (QWidget* each = &control; each != nullptr; each = each->isWindow() ? nullptr : each->parentWidget()) {
        if (each != &control && KeyRegion::isRegion(*each)) entry.held.regions.emplace_back(each);
    }
    entry.held.identity = KeyRegion::identityOf(control);
    entry.held.item = KeyRegion::currentOf(control);
    entry.held.at = centreIn(control, *control.window());
}

void KeyKeeper::displace(Window& entry, QWidget& going) {
    // The innermost region still shown holds them; a holder that itself goes passes on what it held.
    QWidget* holder = going.isWindow() ? &going : KeyRegion::of(*going.parentWidget());
    while (!holder->isWindow() && !holder->isVisible()) holder = KeyRegion::of(*holder->parentWidget());
    Waiting waiting;
    if (entry.waiting && entry.waiting->region == &going) {
        waiting = *entry.waiting;
    } else {
        waiting.identity = KeyRegion::identityOf(going);
        waiting.item = KeyRegion::currentOf(going);
        waiting.at = centreIn(going, *holder);
    }
    waiting.region = holder;
    wait(entry, std::move(waiting), *holder);
}

void KeyKeeper::wait(Window& entry, Waiting waiting, QWidget& holder) {
    entry.waiting = std::move(waiting);
    // A reason the focus follower leaves alone: the page stays where the user left it.
    if (holder.window()->focusWidget() != &holder) holder.setFocus(Qt::ActiveWindowFocusReason);
    schedule(entry);
}

void KeyKeeper::handOver(QWidget& region, QWidget* preferred) {
    Window& entry = of(region.window());
    wait(entry,
         Waiting{.region = &region, .preferred = preferred, .interim = nullptr, .identity = {}, .item = {}, .at = {},
                 .first = true, .keepsView = false},
         region);
}

void KeyKeeper::schedule(Window& entry) {
    if (std::exchange(entry.attemptQueued, true)) return;
    QPointer<QWidget> window = entry.window;
    QTimer::singleShot(0, this, [this, window] { attempt(window); });
}

void KeyKeeper::attempt(QWidget* window) {
    if (window == nullptr) return;
    Window& entry = of(window);
    entry.attemptQueued = false;
    if (!entry.waiting) return;
    Waiting& waiting = *entry.waiting;
    QWidget* focus = window->focusWidget();
    if (waiting.region == nullptr || (focus != waiting.region && (focus == nullptr || focus != waiting.interim))) {
        // The region went, or the user took the keys elsewhere meanwhile.
        entry.waiting.reset();
        return;
    }
    QWidget& region = *waiting.region;
    if (QWidget* preferred = waiting.preferred; preferred != nullptr && preferred->isEnabled() &&
                                                preferred->isVisibleTo(&region)) {
        const Waiting was = *entry.waiting;
        entry.waiting.reset();
        // A control that comes back after its load where the load's rows pushed it out of sight
        // is followed for a keyboard user; a pointer's user keeps the page where they look, and
        // the keys stay on what they see, nearest where it stood.
        if (was.keepsView && !keysInUse(*window)) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!ScrollReveal::showsWhole(*preferred, preferred->rect())) {
                if (QWidget* heir = heirInView(region, was.at)) {
                    // A reason the focus follower leaves alone: the page stays where it is.
                    heir->setFocus(Qt::ActiveWindowFocusReason);
                    remember(entry, *heir);
                    return;
                }
            }
        }
        preferred->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (waiting.interim != nullptr) return;
    // Keys held meanwhile near a control that comes back are held on what shows, nearest it.
    QWidget* heir = waiting.keepsView ? heirInView(region, waiting.at) : nullptr;
    const bool inView = heir != nullptr;
    if (heir == nullptr) heir = KeyKeeper::heir(region, waiting.identity, waiting.at, waiting.first);
    if (heir == nullptr) return;
    const bool same = !waiting.identity.isEmpty() && KeyRegion::identityOf(*heir) == waiting.identity;
    // A painted view takes the keys on the item they left, else where the control they left stood:
    // never on its first row, scrolled to.
    if (auto* painted = dynamic_cast<PaintedItems*>(heir); painted != nullptr && !waiting.first && !inView) {
        painted->takeCurrent(waiting.item, painted->itemSurface().mapFrom(&region, waiting.at));
    }
    const bool staysPut = same || waiting.keepsView;
    if (waiting.preferred != nullptr) {
        waiting.interim = heir;
    } else {
        entry.waiting.reset();
    }
    // The same item comes back where it was; another control is brought into view, unless it only
    // holds the keys near a control that comes back.
    heir->setFocus(staysPut ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
    if (!entry.waiting) remember(entry, *heir);
}

void KeyKeeper::lost(QWidget* window) {
    if (window == nullptr || !window->isVisible() || window->focusWidget() != nullptr) return;
    Window& entry = of(window);
    if (entry.held.control != nullptr && entry.held.control->isVisible() && !entry.held.control->isEnabled() &&
        window->isActiveWindow()) {
        waitForEnabled(entry, *entry.held.control);
        return;
    }
    // Cleared on purpose from a control that is still there (a search a click beside it ended):
    // an active window keeps them, an inactive one gives them back to it when activated.
    if (entry.held.control != nullptr && entry.held.control->isVisible() && entry.held.control->isEnabled()) {
        if (window->isActiveWindow()) rest(entry);
        return;
    }
    returned(window);
}

void KeyKeeper::rest(Window& entry) {
    QWidget& window = *entry.window;
    QWidget& control = *entry.held.control;
    std::vector<std::pair<QWidget*, QPoint>> places;
    if (entry.pressedAt) {
        QWidget* place = window.childAt(window.mapFromGlobal(*entry.pressedAt));
        // A place in no region of its own (the window's edge) leaves them in the control's.
        if (place != nullptr && place->isVisible() && KeyRegion::of(*place) != &window) {
            QWidget* region = KeyRegion::of(*place);
            places.emplace_back(region, region->mapFromGlobal(*entry.pressedAt));
        }
    }
    QWidget* own = KeyRegion::of(control);
    places.emplace_back(own, centreIn(control, *own));
    // A region is no control: a reader would hear nothing and no ring would show. The control in
    // view nearest the place pressed takes them, one that types no text (that one let them go on
    // purpose), else the control that let them go keeps them.
    for (const auto& [region, at] : places) {
        if (QWidget* heir = heirInView(*region, at)) {
            heir->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    control.setFocus(Qt::ActiveWindowFocusReason);
}

void KeyKeeper::waitForEnabled(Window& entry, QWidget& disabled) {
    displace(entry, disabled);
    entry.waiting->preferred = &disabled;
    entry.waiting->keepsView = true;
}

void KeyKeeper::returned(QWidget* window) {
    if (window == nullptr || !window->isVisible()) return;
    Window& entry = of(window);
    const Held held = entry.returning.value_or(entry.held);
    entry.returning.reset();
    if (entry.waiting) {
        schedule(entry);
        return;
    }
    QWidget* focus = window->focusWidget();
    if (held.control != nullptr && focus == held.control) return;
    const auto alive = std::find_if(held.regions.begin(), held.regions.end(), [](const QPointer<QWidget>& each) {
        return each != nullptr && each->isVisible();
    });
    if (alive == held.regions.end()) return;
    QWidget& region = **alive;
    // Keys that stayed inside the region moved there on purpose.
    if (focus != nullptr && focus != &region && within(*focus, region) && held.control == nullptr) return;
    if (held.control != nullptr && held.control->isEnabled() && held.control->isVisibleTo(window)) {
        if (focus == nullptr || !within(*focus, region)) held.control->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (focus != nullptr && focus != &region && within(*focus, region)) return;
    wait(entry,
         Waiting{.region = &region, .preferred = nullptr, .interim = nullptr, .identity = held.identity,
                 .item = held.item, .at = region.mapFrom(window, held.at), .first = false,
                 .keepsView = false},
         region);
}

}  // namespace lorvane
