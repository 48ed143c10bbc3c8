// The song actions of the sidebar's rows.
#include "Lorvane/sidebar/ActivityTrackActions.h"

#include <QCoreApplication>

#include <functional>

#include "Lorvane/tracks/TrackActionsMenu.h"

namespace lorvane {

namespace {

// Reads a song's preference and the local playlists into a plain state, then builds menu entries
// from it. The state is taken once, when fill() runs, and is gone when it returns, so the handlers
// hold their own copies of the song and playlist id. They keep only a reference to the models,
// which must outlive the menu; the connections end with the menu.
QString trActions(const char* text) { return QCoreApplication::translate("SessionActivityTrackActions", text); }

}  // namespace

ActivityTrackActionsState ActivityTrackActionsState::of(const std::optional<TrackPreference>& preference, Date now,
                                                        const std::vector<LocalPlaylist>& playlists) {
    ActivityTrackActionsState state;
    if (preference) {
        state.liked = preference->affinity == TrackAffinity::liked;
        state.disliked = preference->affinity == TrackAffinity::disliked;
        // The end itself no longer counts as resting: with now equal to restingUntil the switch is
        // off.
        state.resting = preference->restingUntil && now < *preference->restingUntil;
    }
    for (const LocalPlaylist& playlist : playlists) {
        state.playlists.push_back({playlist.id, QString::fromStdString(playlist.name)});
    }
    return state;
}

void ActivityTrackActions::fill(QMenu& menu, const Track& track, TrackRowModels& models) {
    const ActivityTrackActionsState state = ActivityTrackActionsState::of(models.preference(track), models.now(),
                                                                          models.localPlaylists());
    QMenu* owner = &menu;
    QAction* queue = menu.addAction(trActions("Add to queue"));
    QObject::connect(queue, &QAction::triggered, owner, [&models, track] { models.addToQueue(track); });
    QMenu* add = menu.addMenu(trActions("Add to playlist"));
    // Without local playlists the entry stays in the menu, greyed out, instead of opening an empty
    // submenu.
    add->setEnabled(!state.playlists.empty());
    add->menuAction()->setEnabled(!state.playlists.empty());
    for (const auto& playlist : state.playlists) {
        QAction* item = add->addAction(TrackActionsMenu::actionText(playlist.name));
        const UUID id = playlist.id;
        QObject::connect(item, &QAction::triggered, owner, [&models, track, id] { models.appendToPlaylist(track, id); });
    }
    menu.addSeparator();
    auto toggle = [&](const QString& title, bool on, std::function<void(bool)> change) {
        QAction* action = menu.addAction(title);
        action->setCheckable(true);
        // Set before the connection below, so showing the stored state doesn't count as a choice.
        action->setChecked(on);
        QObject::connect(action, &QAction::toggled, owner, [on, change](bool checked) {
            // Compared with the state the menu was built from: only a switch away from it reaches
            // the models.
            if (checked != on) change(checked);
        });
    };
    toggle(trActions("Like"), state.liked, [&models, track](bool) { models.toggleLike(track); });
    // Like and Dislike flip through one call and ignore the new state; resting has separate calls
    // to start and end, so it needs the checked value.
    toggle(trActions("Rest for 90 days"), state.resting, [&models, track](bool checked) {
        if (checked) {
            models.rest(track);
        } else {
            models.endRest(track);
        }
    });
    toggle(trActions("Dislike"), state.disliked, [&models, track](bool) { models.toggleDislike(track); });
}

}  // namespace lorvane
