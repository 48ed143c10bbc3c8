// A sample application over a manual executor and manual clocks, with the sample data in place,
// and helpers that read what a scene left in the models.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lorvane/app/SampleApplication.h"
#include "Lorvane/snapshot/SnapshotSampleData.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"

namespace lorvane::testing {

class SnapshotFixture : public ::testing::Test {
protected:
    // The scene a launch with these flags draws: the value of its "--scene=", if any.
    static std::string sceneOf(const std::vector<std::string>& flags) {
        for (const std::string& flag : flags) {
            if (flag.starts_with("--scene=")) return flag.substr(8);
        }
        return {};
    }
    // The bare sample-mode application, as the renderer is given it.
    std::unique_ptr<SampleApplication> makeApplication(std::vector<std::string> flags = {}) {
        return std::make_unique<SampleApplication>(sceneOf(flags), SampleApplication::Clocks{executor, clock, wallClock},
                                                   sink);
    }
    // With the sample data put in.
    std::unique_ptr<SampleApplication> makeSample(std::vector<std::string> flags = {}) {
        auto application = makeApplication(std::move(flags));
        SnapshotSampleData::apply(application->model());
        executor.runUntilIdle();
        return application;
    }

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    // Two months after the sample reference date, as a real run now is.
    ManualWallClock wallClock{SnapshotSampleData::referenceDate.addingTimeInterval(60 * 86400)};
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
};

}  // namespace lorvane::testing
