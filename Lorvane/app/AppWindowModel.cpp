// Every change the window reads is one `changed` signal.
#include "Lorvane/app/AppWindowModel.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

AppWindowModel::AppWindowModel(Parts parts, QObject* parent) : SessionWindowModel(parent), parts_(parts) {
    const auto forward = [this] { emit changed(); };
    connect(&parts_.state.access(), &AccessState::isAuthorizedChanged, this, forward);
    connect(&parts_.state, &AppState::errorMessageChanged, this, forward);
    connect(&parts_.state, &AppState::statusMessageChanged, this, forward);
    connect(&parts_.userData, &UserData::settingsChanged, this, forward);
    connect(&parts_.userData, &UserData::snapshotChanged, this, forward);
    connect(&parts_.library, &Library::importStatusChanged, this, forward);
    connect(&parts_.library, &Library::isSyncingChanged, this, forward);
    connect(&parts_.explore, &Explore::isExploringChanged, this, forward);
}

void AppWindowModel::syncLibrary() {
    Library& library = parts_.library;
    async::spawn(parts_.executor, [&library]() -> async::Task<void> { co_await library.sync(); });
}

void AppWindowModel::openExplore() {
    Explore& explore = parts_.explore;
    async::spawn(parts_.executor, [&explore]() -> async::Task<void> { co_await explore.open(); });
}

}  // namespace lorvane
