// Every change the window reads is one `changed` signal.
#include "Lorvane/app/AppWindowModel.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Merges the signals of the parts into one `changed`, which names no cause, so a listener reads
// the getters again. Those read the parts live; the only copy kept here is `facts_`.
AppWindowModel::AppWindowModel(Parts parts, QObject* parent) : SessionWindowModel(parent), parts_(parts) {
    const auto forward = [this] { emit changed(); };
    connect(&parts_.state.access(), &AccessState::isAuthorizedChanged, this, forward);
    connect(&parts_.state, &AppState::errorMessageChanged, this, forward);
    connect(&parts_.state, &AppState::statusMessageChanged, this, forward);
    connect(&parts_.state.access(), &AccessState::isSampleModeChanged, this, forward);
    connect(&parts_.userData, &UserData::settingsChanged, this, forward);
    // The import prompt waits for the settings and ends with the welcome's dismissal, which is
    // kept in the settings envelope.
    connect(&parts_.userData, &UserData::settingsLoadedChanged, this, forward);
    connect(&parts_.userData, &UserData::settingsEnvelopeChanged, this, forward);
    // Taken before any snapshot signal can arrive, so the first one is compared with the state at
    // construction and not with empty facts.
    facts_ = snapshotFacts();
    connect(&parts_.userData, &UserData::snapshotChanged, this, [this] {
        SnapshotFacts facts = snapshotFacts();
        // Order counts too: IDs A, B becoming B, A emit, while a playlist that changes but keeps
        // its ID does not.
        if (facts == facts_) return;
        // Stored before the signal, so a slot that sets off another snapshot change is compared
        // with the new facts.
        facts_ = std::move(facts);
        emit changed();
    });
    connect(&parts_.library, &Library::importStatusChanged, this, forward);
    connect(&parts_.library, &Library::isSyncingChanged, this, forward);
    connect(&parts_.explore, &Explore::isExploringChanged, this, forward);
}

AppWindowModel::SnapshotFacts AppWindowModel::snapshotFacts() const {
    const UserSnapshot& snapshot = parts_.userData.snapshot();
    SnapshotFacts facts{.librarySyncedAt = snapshot.librarySyncedAt, .playlistIDs = {}};
    facts.playlistIDs.reserve(snapshot.playlists.size());
    for (const LocalPlaylist& playlist : snapshot.playlists) facts.playlistIDs.push_back(playlist.id);
    return facts;
}

void AppWindowModel::syncLibrary() {
    Library& library = parts_.library;
    // The task holds the library and not `this`, so it never reaches through the window model once
    // started.
    async::spawn(parts_.executor, [&library]() -> async::Task<void> { co_await library.sync(); });
}

void AppWindowModel::openExplore() {
    Explore& explore = parts_.explore;
    async::spawn(parts_.executor, [&explore]() -> async::Task<void> { co_await explore.open(); });
}

}  // namespace lorvane
