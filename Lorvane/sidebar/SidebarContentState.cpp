// Which rows the open tab lists, in which order, and what each is given.
#include "Lorvane/sidebar/SidebarContentState.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

#include <algorithm>
#include <unordered_map>

#include "Lorvane/views/NavigationTitles.h"
#include "LorvaneCore/model/ActivityHistoryDay.h"
#include "LorvaneCore/model/UserDataCounts.h"
#include "LorvaneCore/navigation/SidebarPlaylistRules.h"

namespace lorvane {

namespace {

// Turns the user snapshot, the queue and the open tab's inputs into one header and a flat list of
// rows. `of` locates the current queue entry, sets the header for the section and hands over to
// one builder: playlists, queue, history, or songs for the liked, disliked and resting tabs.
// Builders append rows in display order, and the rows carry positions into the model's own lists,
// so they hold only while those lists stay unchanged. The limits cap how many rows are listed,
// while the group headings count every match.
QString trSidebar(const char* text) { return QCoreApplication::translate("SessionSidebar", text); }

QString emptyNote() { return trSidebar("Nothing here yet."); }

SidebarItem note(QString text, int padding, bool acceptsMusic = false) {
    return SidebarItem{.kind = SidebarItem::Kind::note, .text = std::move(text), .acceptsMusic = acceptsMusic,
                       .verticalPadding = padding};
}

SidebarItem heading(QString title, std::size_t count) {
    return SidebarItem{.kind = SidebarItem::Kind::groupHeading, .text = std::move(title),
                       .count = std::int64_t(count)};
}

SidebarItem loadMore() { return SidebarItem{.kind = SidebarItem::Kind::loadMore, .text = trSidebar("Load more")}; }

// The local calendar date of an instant in `zone`.
QDate localDate(Date date, const TimeZone& zone) {
    // Floor keeps an instant before 1970 in the second that contains it: -0.5 becomes -1, where a
    // plain cast would give 0. Once the zone's offset is added, reading the sum as UTC yields the
    // local date: 23:30 UTC with an offset of 3600 reads as 00:30 on the next day.
    const qint64 seconds = qint64(std::floor(date.timeIntervalSince1970())) + zone.secondsFromGMT(date);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date();
}

void playlists(const SidebarContentState::Inputs& in, std::vector<SidebarItem>& items) {
    const UserSnapshot& snapshot = in.snapshot;
    const std::vector<std::size_t> filtered = SidebarPlaylistRules::filteredPlaylists(snapshot.playlists, in.filter);
    const std::vector<std::size_t> imported =
        SidebarPlaylistRules::importedPlaylists(snapshot.libraryResources, in.filter);
    items.push_back(heading(trSidebar("Lorvane playlists"), filtered.size()));
    // Tests the unfiltered list, so a filter that hides every playlist does not bring up the
    // advice to create one.
    if (snapshot.playlists.empty()) items.push_back(note(trSidebar("Create a local playlist, then add songs from their menu."), 0));
    if (!in.filter.empty() && filtered.empty() && imported.empty()) {
        items.push_back(note(trSidebar("No results in this category"), 8));
    }
    // `i` is the position in the snapshot's whole list, not among the filtered rows, so a row
    // still finds its playlist while a filter is set.
    for (std::size_t i : filtered) items.push_back(SidebarItem{.kind = SidebarItem::Kind::localPlaylist, .index = i});
    // Moving needs at least two playlists. Under a filter the zone is left out, since the last row
    // shown need not be the last playlist.
    if (snapshot.playlists.size() >= 2 && in.filter.empty()) {
        items.push_back(SidebarItem{.kind = SidebarItem::Kind::moveToEnd, .text = trSidebar("Move to end")});
    }
    if (imported.empty()) return;
    items.push_back(heading(trSidebar("Apple Music playlists"), imported.size()));
    // With 120 matches and a limit of 50 the heading says 120, 50 rows follow and "Load more"
    // closes the group; with exactly 50 matches it does not appear.
    const std::size_t listed = std::min(in.importedLimit, imported.size());
    for (std::size_t k = 0; k < listed; ++k) {
        items.push_back(SidebarItem{.kind = SidebarItem::Kind::importedPlaylist, .index = imported[k]});
    }
    if (in.importedLimit < imported.size()) items.push_back(loadMore());
}

void queue(const SidebarContentState::Inputs& in, SidebarContentState& state) {
    std::vector<SidebarItem>& items = state.items;
    // A playing station replaces the queue's rows altogether, even when the queue has entries.
    if (in.playsStation) {
        items.push_back(SidebarItem{.kind = SidebarItem::Kind::stationHeader});
        for (std::size_t n = 0; n < in.stationUpcoming.size(); ++n) {
            // Station songs are identified by song id under the queue section, while the queue's
            // own rows below use the entry's id.
            items.push_back(SidebarItem{
                .kind = SidebarItem::Kind::track, .index = n, .source = SidebarItem::Source::station,
                .selection = SidebarActivitySelection::preference(SidebarSection::queue, in.stationUpcoming[n].id)});
        }
        items.push_back(SidebarItem{.kind = SidebarItem::Kind::stationTail, .acceptsMusic = true});
        return;
    }
    const std::vector<QueueEntry>& entries = in.queue.entries;
    // Asks for entries of any kind, not upcoming ones: a queue whose last entry is current skips
    // this note and shows the footer alone.
    if (entries.empty()) {
        items.push_back(note(emptyNote(), 16, true));
        return;
    }
    // The row's index counts from upcomingStart. With five entries and the third one current,
    // upcomingStart is 3, and entries 3 and 4 become rows 0 and 1; the list view adds the start
    // again to reach the entry.
    for (std::size_t p = state.upcomingStart; p < entries.size(); ++p) {
        items.push_back(SidebarItem{.kind = SidebarItem::Kind::track, .index = p - state.upcomingStart,
                                    .source = SidebarItem::Source::queue,
                                    .selection = SidebarActivitySelection::queue(entries[p].id),
                                    .acceptsMusic = true});
    }
    items.push_back(SidebarItem{.kind = SidebarItem::Kind::footer, .acceptsMusic = true});
}

void history(const SidebarContentState::Inputs& in, std::vector<SidebarItem>& items) {
    const std::vector<ListeningSession>& sessions = in.snapshot.history;
    if (sessions.empty()) {
        items.push_back(note(emptyNote(), 16));
        return;
    }
    const std::size_t limit = std::min(in.activityLimit, sessions.size());
    // The days hand back sessions without their positions, so this map leads from a session's id
    // to its place in the snapshot's history.
    std::unordered_map<UUID, std::size_t> positions;
    for (std::size_t i = 0; i < limit; ++i) positions.emplace(sessions[i].id, i);
    // Gets the same limit as the map: `at` below throws for a session that is not among the first
    // `limit`.
    for (const ActivityHistoryDay& day : ActivityHistoryDay::days(sessions, std::int64_t(limit), in.timeZone)) {
        items.push_back(SidebarItem{.kind = SidebarItem::Kind::dayHeader,
                                    .text = in.locale.toString(localDate(day.date, in.timeZone),
                                                               QStringLiteral("MMMM d, yyyy"))});
        for (const ListeningSession& session : day.sessions) {
            items.push_back(SidebarItem{.kind = SidebarItem::Kind::track, .index = positions.at(session.id),
                                        .source = SidebarItem::Source::history,
                                        .selection = SidebarActivitySelection::history(session.id)});
        }
    }
    if (in.activityLimit < sessions.size()) items.push_back(loadMore());
}

// A rest counts only while its end is strictly later than `now`, so a song whose rest ends exactly
// at `now` has already left the tab.
bool belongs(const TrackPreference& preference, SidebarSection section, Date now) {
    switch (section) {
    case SidebarSection::liked: return preference.affinity == TrackAffinity::liked;
    case SidebarSection::disliked: return preference.affinity == TrackAffinity::disliked;
    case SidebarSection::resting: return preference.restingUntil && *preference.restingUntil > now;
    default: return false;
    }
}

void songs(const SidebarContentState::Inputs& in, SidebarContentState& state) {
    std::vector<SidebarItem>& items = state.items;
    const auto& preferences = in.snapshot.preferences;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < preferences.size(); ++i) {
        const TrackPreference& preference = preferences[i];
        // Runs before the limit is applied, so a rest hidden behind "Load more" can still set the
        // earliest end. Rests ending at 5:00 and 3:00 leave 3:00, whatever their order.
        if (in.section == SidebarSection::resting && preference.restingUntil && *preference.restingUntil > in.now) {
            if (!state.nextRestEnd || *preference.restingUntil < *state.nextRestEnd) {
                state.nextRestEnd = *preference.restingUntil;
            }
        }
        if (!belongs(preference, in.section, in.now)) continue;
        ++kept;
        // Goes on counting past the limit without adding rows. With 60 matches and a limit of 50,
        // `kept` ends at 60 and brings up "Load more" below.
        if (kept > in.activityLimit) continue;
        SidebarItem item{.kind = SidebarItem::Kind::track, .index = i, .source = SidebarItem::Source::preference,
                         .selection = SidebarActivitySelection::preference(in.section, preference.track.id)};
        if (in.section == SidebarSection::resting) {
            // The dereference relies on `belongs`, which accepts a song in the resting section
            // only if restingUntil is set.
            item.metadata = SidebarContentState::restingNote(*preference.restingUntil, in.locale);
        }
        items.push_back(std::move(item));
    }
    if (kept == 0) items.push_back(note(emptyNote(), 16));
    if (in.activityLimit < kept) items.push_back(loadMore());
}

}  // namespace

const std::vector<SidebarSection>& SidebarContentState::tabOrder() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<SidebarSection> order{SidebarSection::playlists, SidebarSection::queue,
                                                   SidebarSection::history,   SidebarSection::liked,
                                                   SidebarSection::resting,   SidebarSection::disliked};
    return order;
}

QString SidebarContentState::restingNote(Date until, const QLocale& locale) {
    // Qt takes milliseconds here and gives local time, so the date is the one in the system's time
    // zone.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(until.timeIntervalSince1970() * 1000));
    return trSidebar("Resting until ") + locale.toString(moment.date(), QStringLiteral("MMM d, yyyy"));
}

SidebarContentState SidebarContentState::of(const Inputs& in) {
    SidebarContentState state;
    const std::vector<QueueEntry>& entries = in.queue.entries;
    // With no current entry, or an id that is not in the queue, upcomingStart stays 0 and the
    // whole queue counts as upcoming.
    if (in.queue.currentEntryID) {
        const auto current = std::find_if(entries.begin(), entries.end(),
                                          [&](const QueueEntry& entry) { return entry.id == *in.queue.currentEntryID; });
        if (current != entries.end()) state.upcomingStart = std::size_t(current - entries.begin()) + 1;
    }
    switch (in.section) {
    case SidebarSection::playlists:
        // Only the open tab's figure is counted: the page switches refresh the sidebar.
        state.header = {trSidebar("Playlists"), UserDataCounts::playlistsIn(in.snapshot), false};
        playlists(in, state.items);
        return state;
    case SidebarSection::queue:
        // The start can equal the size when the last entry is current, which gives 0. The min
        // keeps the unsigned subtraction from wrapping below zero.
        state.header = {title(in.section), std::int64_t(entries.size() - std::min(state.upcomingStart, entries.size())),
                        in.playsStation};
        queue(in, state);
        return state;
    case SidebarSection::history:
        state.header = {title(in.section), std::int64_t(in.snapshot.history.size()), false};
        history(in, state.items);
        return state;
    case SidebarSection::liked:
        state.header = {title(in.section), UserDataCounts::preferencesIn(in.snapshot, TrackAffinity::liked), false};
        break;
    case SidebarSection::disliked:
        state.header = {title(in.section), UserDataCounts::preferencesIn(in.snapshot, TrackAffinity::disliked), false};
        break;
    // Uses the same `now` as the row builder, so count and rows are judged at one moment.
    case SidebarSection::resting: state.header = {title(in.section), UserDataCounts::restingIn(in.snapshot, in.now), false}; break;
    }
    // Liked, disliked and resting break out of the switch to share this builder; the other tabs
    // have returned by now.
    songs(in, state);
    return state;
}

}  // namespace lorvane
