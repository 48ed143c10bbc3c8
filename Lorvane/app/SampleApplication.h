// The sample application of one snapshot render: an application model in sample mode over the
// demo music form and the sample discovery catalog, whose data home never exists (nothing is read
// from or written to the user's container), shown to snapshot mode through its parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/snapshot/SnapshotApplication.h"

namespace lorvane {

class SampleApplication final : public SnapshotApplication {
public:
    struct Clocks {
        async::Executor& executor;
        async::ContinuousClock& clock;
        const WallClock& wallClock;
    };

    // The scene drawn chooses the sample discovery variant.
    SampleApplication(std::string scene, Clocks clocks, std::shared_ptr<LogSink> logSink);
    ~SampleApplication() override;

    SnapshotModel& model() override { return parts_; }
    const SnapshotRootViews& rootViews() override { return views_; }
    AppModel& appModel() { return *model_; }

    // A folder under the temporary folder that is never made.
    static std::filesystem::path absentDataHome();

private:
    std::unique_ptr<AppModel> model_;
    SnapshotModel parts_;
    SnapshotRootViews views_;
};

}  // namespace lorvane
