// The root views of the snapshot scenes, each built from the application model: the one place a
// screen joins snapshot mode.
#pragma once

#include "Lorvane/app/AppModel.h"
#include "Lorvane/snapshot/SnapshotRootViews.h"

namespace lorvane {

SnapshotRootViews snapshotRootViews(AppModel& model);

}  // namespace lorvane
