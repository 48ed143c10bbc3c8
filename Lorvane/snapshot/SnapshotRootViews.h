// The builders of the scenes' root views, filled in by the composition root, which knows how each
// screen is made from the application model. A screen that does not exist yet has no builder:
// its scenes show the main window as it stands. Adding a screen's root view is one builder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "Lorvane/snapshot/SnapshotRootView.h"

namespace lorvane {

struct SnapshotRootViews {
    using Build = std::function<std::unique_ptr<QWidget>(const SnapshotRootView&)>;

    // Required: the main window, with its own initial state.
    std::function<std::unique_ptr<QWidget>()> mainWindow{};
    // Each optional; the view drawn alone in the frame (the universe sheet over the main window).
    Build connectionDetails{};
    Build universeSheet{};
    Build songPicker{};
    Build nameSheet{};
    Build preferences{};

    // The view the decision names, or the main window when that screen has no builder.
    std::unique_ptr<QWidget> build(const SnapshotRootView& view) const;

private:
    const Build& builder(SnapshotRootView::Kind kind) const;
};

}  // namespace lorvane
