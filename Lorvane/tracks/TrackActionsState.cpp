// The song actions menu's entries.
#include "Lorvane/tracks/TrackActionsState.h"

#include <algorithm>

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Describes a song's menu as plain, comparable values, with no widgets involved. The static
// builder lists the fixed entries, adds one that depends on the song's preference, and copies the
// id and name of each playlist; this query then scans the result for an action.
bool TrackActionsState::shows(Action action) const {
    return std::ranges::any_of(entries, [action](const Entry& entry) { return entry.action == action; });
}

TrackActionsState TrackActionsState::of(const TrackPreference* preference,
                                        const std::vector<LocalPlaylist>& playlists) {
    TrackActionsState state;
    // The order here is the menu's order. With no playlists the playlist entry stays listed but
    // disabled.
    state.entries = {
        {Action::addToQueue, tr("Add to queue"), QStringLiteral("text.line.last.and.arrowtriangle.forward"), true},
        {Action::addToPlaylist, tr("Add to playlist"), {}, !playlists.empty()},
        {Action::like, tr("Like"), QStringLiteral("hand.thumbsup"), true},
        {Action::dislike, tr("Dislike"), QStringLiteral("hand.thumbsdown"), true},
        {Action::rest, tr("Rest for 90 days"), QStringLiteral("moon"), true},
    };
    // Only the presence of the date counts; it is not compared with the current time. A null
    // preference adds nothing.
    if (preference && preference->restingUntil) state.entries.push_back({Action::endRest, tr("End rest"), {}, true});
    state.playlists.reserve(playlists.size());
    for (const LocalPlaylist& playlist : playlists) {
        state.playlists.push_back({playlist.id, QString::fromStdString(playlist.name)});
    }
    return state;
}

}  // namespace lorvane
