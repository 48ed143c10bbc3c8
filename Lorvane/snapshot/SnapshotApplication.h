// One render's sample application, made by the composition root: it owns the application model
// built in sample mode over the sample discovery catalog, shows it to snapshot mode as a
// SnapshotModel, and builds the scenes' root views over it.
#pragma once

#include "Lorvane/snapshot/SnapshotModel.h"
#include "Lorvane/snapshot/SnapshotRootViews.h"

namespace lorvane {

class SnapshotApplication {
public:
    virtual ~SnapshotApplication() = default;

    virtual SnapshotModel& model() = 0;
    virtual const SnapshotRootViews& rootViews() = 0;
};

}  // namespace lorvane
