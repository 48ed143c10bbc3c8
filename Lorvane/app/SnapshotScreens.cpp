// Each screen's root view for its snapshot scenes. A screen that has no line here shows the main
// window in its scenes; a new screen adds its builder, for example
//   .preferences = [&model](const SnapshotRootView& view) { return makePreferencesView(model, view.pane); },
#include "Lorvane/app/SnapshotScreens.h"

#include "Lorvane/app/MainWindow.h"

namespace lorvane {

SnapshotRootViews snapshotRootViews([[maybe_unused]] AppModel& model) {
    return SnapshotRootViews{
        .mainWindow = [] { return std::make_unique<MainWindow>(); },
    };
}

}  // namespace lorvane
