// The model going (the program quitting) while the background work holds a job and a cache write
// waits: every job ends before anything it reads goes, and the write lands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "Lorvane/taste/DiscoveryCacheStore.h"

namespace lorvane {
namespace app_quit_test {
namespace {

// Runs each job in its caller's turn until the test holds them; a held job waits until the test
// runs it, or until the work is closed, which runs the jobs held and every later one in place.
class HeldWork final : public async::BackgroundWork {
public:
    async::Task<void> run(std::function<void()> job) override {
        if (holds && !closed) return held.run(std::move(job));
        return inPlace.run(std::move(job));
    }
    void close() override {
        closed = true;
        held.runWaiting();
    }

    bool holds = false;
    bool closed = false;
    async::ManualBackgroundWork held;

private:
    async::InPlaceWork inPlace;
};

class AppQuitTest : public testing::AppFixture {
protected:
    AppQuitTest() {
        configure = [this](AppModel::Environment& environment) { environment.backgroundWork = &work; };
    }
    // Outlives every model of the test.
    HeldWork work;
};

TEST_F(AppQuitTest, AModelGoingWhileADiscoveryCacheWriteWaitsWritesItAndEndsEveryJob) {
    auto model = makeModel();
    launch(*model);
    DiscoveryController& discoveries = model->discoveries();
    driveUntil([&] { return discoveries.phase() == DiscoveryController::Phase::ready && !discoveries.suggestions().empty(); });
    const std::vector<DiscoverySuggestion> shown = discoveries.visibleSuggestions();
    ASSERT_FALSE(shown.empty());
    const std::string exposed = shown.front().candidate.identity();
    const std::filesystem::path file = container.caches / "Lorvane" / DiscoveryCacheStore::fileName;

    work.holds = true;
    discoveries.recordExposure(exposed);
    executor.runUntilIdle();
    model.reset();

    EXPECT_TRUE(work.closed) << "the model went without closing its background work";
    // A job still held would read the store the model destroyed.
    EXPECT_EQ(work.held.runWaiting(), 0u);
    EXPECT_NE(test::ScratchFolder::read(file).find(exposed), std::string::npos) << "the held write did not land";
}

}  // namespace
}  // namespace app_quit_test
}  // namespace lorvane
