// The sidebar list's keyboard: one Tab stop for the whole list, its stops walked by the keys
// every painted list walks by, Return and Space on the stop that holds the keys.
#include "Lorvane/sidebar/SidebarListView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>

#include "Lorvane/views/ListKeys.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/ScrollReveal.h"

namespace lorvane {

void SidebarListView::setFocusedPlaylist(std::optional<SidebarPlaylistFocus> focus) {
    if (stops_.playlist == focus) return;
    stops_.playlist = std::move(focus);
    viewport()->update();
}

void SidebarListView::setWalksActivity(bool walks) {
    if (walks == stops_.walksActivity) return;
    stops_.walksActivity = walks;
    stops_.release();
    viewport()->update();
}

std::optional<int> SidebarListView::focusedStop() const { return stops_.held(items_, parts_.models.snapshot()); }

void SidebarListView::focusStop(int index) {
    stops_.hold(items_[std::size_t(index)], parts_.models.snapshot());
    viewport()->update();
    scrollToItem(index);
    PaintedItemsAccessible::itemFocused(*this, *this, index);
}

bool SidebarListView::walk(int key, Qt::KeyboardModifiers modifiers) {
    const std::vector<int> stops = stops_.of(items_, parts_.models.snapshot());
    const std::optional<int> held = focusedStop();
    const auto at = held ? std::ranges::find(stops, *held) : stops.end();
    // A page is the stops the list shows at once.
    int shown = 0;
    for (const int index : itemsInView()) shown += std::ranges::count(stops, index) > 0 ? 1 : 0;
    const auto to = ListKeys::target(key, modifiers,
                                     {.count = int(stops.size()),
                                      .current = at == stops.end() ? -1 : int(at - stops.begin()),
                                      .perPage = std::max(1, shown - 1)});
    if (!to) return false;
    if (at == stops.end() || *to != int(at - stops.begin())) focusStop(stops[std::size_t(*to)]);
    return true;
}

bool SidebarListView::pressFocusedStop() {
    const std::optional<int> stop = focusedStop();
    if (!stop || !stops_.walksActivity) return false;
    if (items_[std::size_t(*stop)].kind == Kind::loadMore) {
        // The keys go on from the first song the press brings, which now stands where the button was.
        const int at = *stop;
        emit loadMoreRequested();
        if (at < int(items_.size()) && items_[std::size_t(at)].kind == Kind::track) focusStop(at);
        return true;
    }
    activate(*stop);
    if (parts_.rows.canPlay() && !parts_.rows.isPreparing()) play(*stop);
    return true;
}

bool SidebarListView::pressFocusedPlaylist(int key) {
    const std::optional<int> stop = focusedStop();
    if (!stop || stops_.walksActivity) return false;
    const SidebarItem& item = items_[std::size_t(*stop)];
    if (item.kind == Kind::localPlaylist) {
        if (key == Qt::Key_Space) return false;
        // Return opens the playlist, or renames it once its page is open.
        if (isSelected(item)) {
            emit renameRequested(parts_.models.snapshot().playlists[item.index]);
        } else {
            activate(*stop);
        }
        return true;
    }
    activate(*stop);
    return true;
}

void SidebarListView::focusInEvent(QFocusEvent* event) {
    // Tabbed into, the list comes to the stop that held the keys when it last had them; with none,
    // to its first stop (tabbed back into, its last): the keys then have a row to move from and
    // Return one to press, and a reader hears the row.
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    const std::vector<int> stops = stops_.of(items_, parts_.models.snapshot());
    if (tabbed && !stops.empty() && !focusedStop()) {
        stops_.release();
        stops_.hold(items_[std::size_t(event->reason() == Qt::TabFocusReason ? stops.front() : stops.back())],
                    parts_.models.snapshot());
    }
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (const std::optional<int> shown = focusedStop();
        shown && (tabbed || (stops_.walksActivity && event->reason() == Qt::ActiveWindowFocusReason))) {
        // What scrolls follows the window's one rule: a list the window gives back the keys to
        // stays where the user left it, while a reader still hears the row that holds them.
        if (ScrollReveal::follows(event->reason())) scrollToItem(*shown);
        PaintedItemsAccessible::itemFocused(*this, *this, *shown);
    }
}

void SidebarListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void SidebarListView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    const bool plainKey = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (plainKey && press) {
        if (pressFocusedPlaylist(event->key()) || pressFocusedStop()) {
            event->accept();
            return;
        }
        if (const auto selected = selectedIndex(); selected && !stops_.walksActivity) {
            activate(*selected);
            if (parts_.rows.canPlay() && !parts_.rows.isPreparing()) play(*selected);
            event->accept();
            return;
        }
    }
    // The menu key opens the row's menu, as a right click does (Shift+F10 reaches it as a
    // keyboard's context-menu event).
    if (event->key() == Qt::Key_Menu) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, viewport()->rect().center(),
                               viewport()->mapToGlobal(viewport()->rect().center()), modifiers);
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
    // Shift walks too: the list has no selection for it to extend.
    if (walk(event->key(), modifiers)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool SidebarListView::event(QEvent* event) {
    // A song or "Load more" holding the keyboard takes Space and Return from the window's
    // play/pause, as a focused button or song row does.
    if (event->type() == QEvent::ShortcutOverride && focusedStop()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

}  // namespace lorvane
