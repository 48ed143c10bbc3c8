// The song actions menu's items and their effects.
#include "Lorvane/tracks/TrackActionsMenu.h"

#include <QPointer>

#include "Lorvane/tracks/TrackActionsState.h"

namespace lorvane {

// Builds a popup menu for one song from a snapshot of its entries and playlists, and wires each
// entry to an operation of the models. The snapshot is taken once, in the constructor, so later
// changes do not alter an open menu. Titles and playlist names pass through this escaping first:
// "Rock & Pop" becomes "Rock && Pop", which Qt draws with a single ampersand.
QString TrackActionsMenu::actionText(const QString& text) {
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

TrackActionsMenu::TrackActionsMenu(const Track& track, TrackRowModels& models, QWidget* parent) : QMenu(parent) {
    // The menu deletes itself when it closes, so it must be created with new and not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    const auto preference = models.preference(track);
    const TrackActionsState state =
        TrackActionsState::of(preference ? &*preference : nullptr, models.localPlaylists());
    // Becomes null if the models are destroyed while the menu is open; the actions then do
    // nothing.
    QPointer<TrackRowModels> target(&models);
    // Wraps a member function of the models into a slot that holds its own copy of the song, since
    // the constructor's reference may not outlast the call.
    auto act = [target, track](void (TrackRowModels::*operation)(const Track&)) {
        return [target, track, operation] {
            if (target) (target.data()->*operation)(track);
        };
    };
    using Action = TrackActionsState::Action;
    for (const auto& entry : state.entries) {
        if (entry.action == Action::addToPlaylist) {
            QMenu* submenu = addMenu(actionText(entry.title));
            submenu->setEnabled(entry.enabled);
            for (const auto& playlist : state.playlists) {
                submenu->addAction(actionText(playlist.name), this, [target, track, id = playlist.id] {
                    if (target) target->appendToPlaylist(track, id);
                });
            }
            addSeparator();
            continue;
        }
        QAction* action = addAction(actionText(entry.title));
        action->setEnabled(entry.enabled);
        switch (entry.action) {
            case Action::addToQueue: connect(action, &QAction::triggered, this, act(&TrackRowModels::addToQueue)); break;
            case Action::like: connect(action, &QAction::triggered, this, act(&TrackRowModels::toggleLike)); break;
            case Action::dislike: connect(action, &QAction::triggered, this, act(&TrackRowModels::toggleDislike)); break;
            case Action::rest: connect(action, &QAction::triggered, this, act(&TrackRowModels::rest)); break;
            case Action::endRest: connect(action, &QAction::triggered, this, act(&TrackRowModels::endRest)); break;
            case Action::addToPlaylist: break;
        }
    }
}

}  // namespace lorvane
