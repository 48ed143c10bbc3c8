// Every change the window reads is one `changed` signal.
#include "Lorvane/app/AppWindowModel.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

AppWindowModel::AppWindowModel(AppModel& model, QObject* parent) : SessionWindowModel(parent), model_(model) {
    const auto forward = [this] { emit changed(); };
    connect(&model_.access(), &AccessState::isAuthorizedChanged, this, forward);
    connect(&model_.state(), &AppState::errorMessageChanged, this, forward);
    connect(&model_.state(), &AppState::statusMessageChanged, this, forward);
    connect(&model_.userData(), &UserData::settingsChanged, this, forward);
    connect(&model_.userData(), &UserData::snapshotChanged, this, forward);
    connect(&model_.library(), &Library::importStatusChanged, this, forward);
    connect(&model_.library(), &Library::isSyncingChanged, this, forward);
    connect(&model_.explore(), &Explore::isExploringChanged, this, forward);
}

void AppWindowModel::syncLibrary() {
    Library& library = model_.library();
    async::spawn(model_.executor(), [&library]() -> async::Task<void> { co_await library.sync(); });
}

void AppWindowModel::openExplore() {
    Explore& explore = model_.explore();
    async::spawn(model_.executor(), [&explore]() -> async::Task<void> { co_await explore.open(); });
}

}  // namespace lorvane
