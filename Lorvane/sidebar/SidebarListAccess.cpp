// What the sidebar list's rows tell: their tool tips, and the accessible children a screen reader
// reads them by (names, values, the stop with the keys).
#include "Lorvane/sidebar/SidebarListView.h"

#include <QHelpEvent>
#include <QToolTip>

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Tells what lies under a point or behind a row index, for tool tips and for accessibility. A tool
// tip runs from viewportEvent to toolTipAt, which finds the row and the part of it under the
// pointer. Accessibility reads a row through paintedItem and the button inside it through
// paintedPart, and pressItem turns a press on either into an action. Rows come from items_, but
// titles and songs are looked up in the models at the time of the call. Playlist and station
// lookups check the index against the present list and come back empty when it no longer fits.
std::optional<Track> SidebarListView::shownTrack(const SidebarItem& item) const {
    if (item.kind != Kind::track) return std::nullopt;
    if (item.source == SidebarItem::Source::station) {
        const std::vector<Track> upcoming = parts_.models.stationUpcoming();
        if (item.index < upcoming.size()) return upcoming[item.index];
        return std::nullopt;
    }
    if (const Track* track = trackOf(item)) return *track;
    return std::nullopt;
}

QString SidebarListView::playlistTitle(const SidebarItem& item) const {
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        return QString::fromStdString(snapshot.playlists[item.index].name);
    }
    if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        return QString::fromStdString(snapshot.libraryResources[item.index].title);
    }
    return {};
}

QString SidebarListView::toolTipAt(const QPoint& point) const {
    const int index = itemAt(point);
    if (index < 0) return {};
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    const Part part = layout.partAt(item, point);
    // Tested before the row's kind because the toggle belongs to the footer, which has no song and
    // would end without a tip further down.
    if (part == Part::toggle) return ContinuationFooterState::toggleLabel();
    if (item.kind == Kind::localPlaylist || item.kind == Kind::importedPlaylist) return playlistTitle(item);
    if (item.kind == Kind::stationHeader) {
        const auto station = parts_.models.playingStation();
        return station ? QString::fromStdString(station->title) : QString();
    }
    const std::optional<Track> track = shownTrack(item);
    // Headings, notes, "Load more" and the rest of the footer end here, since shownTrack gives a
    // song for track rows only.
    if (!track) return {};
    if (part == Part::more) return format(tr("Actions for %@"), {QString::fromStdString(track->title)});
    // The lines as painted: below the credit's line the note, in the credit's line the credit.
    if (!layout.note.isEmpty() && point.y() >= layout.credit.bottom() + metrics_.points(SidebarRowLayout::lineSpacing)) {
        return item.metadata;
    }
    // With a credit line from y 20 to 36, y 25 gives the artist and y 10 the title. The bottom
    // edge is excluded, so the gap between credit and note also falls to the title.
    if (point.y() >= layout.credit.top() && point.y() < layout.credit.bottom()) return QString::fromStdString(track->artist);
    return QString::fromStdString(track->title);
}

bool SidebarListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        // An empty text must also take down a tip still showing from the row the pointer came
        // from.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Shown as written: a title is never markup.
            QToolTip::showText(help->globalPos(), text.toHtmlEscaped(), viewport(), itemRect(itemAt(help->pos())));
        }
        // Reported as handled with or without a text, so the base class does not process the tool
        // tip again.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

std::vector<int> SidebarListView::itemsInView() const {
    std::vector<int> shown;
    if (items_.empty()) return shown;
    const int height = viewport()->height();
    // Starts at the row on the viewport's top edge, and max turns itemAt's negative "no row" into
    // the first row. The break relies on rows running from top to bottom: in a viewport 300 high a
    // row starting at 299 is included, one starting at 300 ends the loop.
    for (int i = std::max(0, itemAt(QPoint(0, 0))); i < int(items_.size()); ++i) {
        if (itemRect(i).top() >= height) break;
        shown.push_back(i);
    }
    return shown;
}

std::optional<QRect> SidebarListView::currentItemRect() const {
    const std::optional<int> stop = focusedStop();
    return stop ? std::optional<QRect>(itemRect(*stop)) : std::nullopt;
}

// Empty for an index out of range, and also for a song or station row whose data the models no
// longer give, so callers must expect a row without a description.
std::optional<PaintedItem> SidebarListView::paintedItem(int index) const {
    if (index < 0 || index >= int(items_.size())) return std::nullopt;
    const SidebarItem& item = items_[std::size_t(index)];
    PaintedItem shown{.rect = itemRect(index), .role = QAccessible::StaticText, .pressable = false};
    switch (item.kind) {
    case Kind::groupHeading:
        shown.role = QAccessible::Heading;
        shown.name = item.text;
        shown.value = locale().toString(qlonglong(item.count));
        return shown;
    case Kind::dayHeader:
        shown.role = QAccessible::Heading;
        shown.name = item.text;
        return shown;
    case Kind::note:
    case Kind::moveToEnd: shown.name = item.text; return shown;
    case Kind::loadMore:
        shown.role = QAccessible::Button;
        shown.name = item.text;
        // focusedStop is optional, and an empty one equals no index, so without a stop this is
        // false.
        shown.focused = hasFocus() && focusedStop() == index;
        shown.pressable = true;
        return shown;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: {
        const UserSnapshot& snapshot = parts_.models.snapshot();
        shown.role = QAccessible::Button;
        shown.name = playlistTitle(item);
        shown.help = shown.name;
        // Only local playlists get a song count as their value; an imported one keeps its value
        // empty.
        if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
            shown.value = counted(std::int64_t(snapshot.playlists[item.index].entries.size()), "%lld song", "%lld songs",
                                  locale());
        }
        shown.selected = isSelected(item);
        shown.focused = isFocusedPlaylist(item);
        shown.pressable = true;
        return shown;
    }
    case Kind::track: {
        const std::optional<Track> track = shownTrack(item);
        if (!track) return std::nullopt;
        shown.role = QAccessible::ListItem;
        shown.name = QString::fromStdString(track->title);
        // A resting song is read as its artist, a comma and the note, for example "Artist, Resting
        // until May 3, 2030"; other songs give the artist alone.
        shown.value = item.metadata.isEmpty() ? QString::fromStdString(track->artist) : QString::fromStdString(track->artist) + QStringLiteral(", ") + item.metadata;
        shown.help = shown.name;
        shown.selected = isSelected(item);
        // While the keys walk the activity rows, the focus is the stop they stand on; otherwise
        // the selected row counts as focused.
        shown.focused = hasFocus() && (stops_.walksActivity ? focusedStop() == index : shown.selected);
        shown.pressable = true;
        return shown;
    }
    case Kind::stationHeader: {
        const auto station = parts_.models.playingStation();
        if (!station) return std::nullopt;
        shown.name = QString::fromStdString(station->title);
        shown.value = tr("Chosen by Apple");
        shown.help = shown.name;
        return shown;
    }
    case Kind::footer:
    case Kind::stationTail: {
        const ContinuationFooterState footer = footerOf(item);
        shown.name = footer.title;
        shown.value = footer.subtitle.value_or(QString());
        return shown;
    }
    }
    // Each kind returns inside the switch, so a new kind needs its own case there to be described
    // at all.
    return std::nullopt;
}

// Part 0 is a song row's menu button or the footer's toggle. The station tail shares the footer's
// texts but has no toggle, so it has no part.
int SidebarListView::partCount(int index) const {
    if (index < 0 || index >= int(items_.size())) return 0;
    const Kind kind = items_[std::size_t(index)].kind;
    return kind == Kind::track || kind == Kind::footer ? 1 : 0;
}

std::optional<PaintedItem> SidebarListView::paintedPart(int index, int part) const {
    if (part != 0 || partCount(index) == 0) return std::nullopt;
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    // After the check above only a footer or a song row can get here, so what is not the footer is
    // treated as a song.
    if (item.kind == Kind::footer) {
        const QString label = ContinuationFooterState::toggleLabel();
        return PaintedItem{.name = label, .help = label, .rect = layout.toggle.toAlignedRect(),
                           .role = QAccessible::Button, .checkable = true, .checked = footer_.isOn};
    }
    const std::optional<Track> track = shownTrack(item);
    if (!track) return std::nullopt;
    const QString label = format(tr("Actions for %@"), {QString::fromStdString(track->title)});
    return PaintedItem{.name = label, .help = label, .rect = layout.more.toAlignedRect(), .role = QAccessible::ButtonMenu};
}

void SidebarListView::pressItem(int index, int part) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    // Part 0 means the button in the row, any other value the row itself. The footer comes first
    // because its button switches a setting, while part 0 otherwise opens the menu.
    if (part == 0 && item.kind == Kind::footer) {
        parts_.models.setContinuesWithStation(!footer_.isOn);
    } else if (part == 0) {
        // The button's rectangle is in viewport coordinates and the menu needs global ones; it
        // opens at the button's lower left corner.
        showMenu(index, viewport()->mapToGlobal(layoutOf(index).more.bottomLeft().toPoint()));
    } else if (item.kind == Kind::loadMore) {
        emit loadMoreRequested();
    } else {
        activate(index);
    }
}

}  // namespace lorvane
