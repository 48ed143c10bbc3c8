// Freeing a value on the background work: the job frees it while the work's owner is there, and
// the value goes on the main loop without a job once the owner (and its work) went first.
#include <memory>
#include <vector>

#include "AsyncTestSupport.h"
#include "LorvaneAsync/LetGo.h"

namespace lorvane::async::testing {
namespace let_go_test {
namespace {

// A work that keeps its jobs until the test runs them, so that what a job frees is seen freed by it.
class HeldWork final : public BackgroundWork {
public:
    Task<void> run(std::function<void()> job) override {
        jobs.push_back(std::move(job));
        co_return;
    }
    void runJobs() {
        for (std::function<void()>& job : jobs) job();
    }
    std::vector<std::function<void()>> jobs;
};

// Stands for a guarded pointer to whoever keeps the work.
struct Owner {
    const bool* there;
    explicit operator bool() const { return *there; }
};

using LetGoTest = AsyncTest;

TEST_F(LetGoTest, TheWorkFreesALastOwnedValueOnlyWhileItsOwnerIsThere) {
    struct Case {
        const char* name;
        bool shared;            // Someone else still owns the value.
        bool ownerGoneFirst;    // The owner (and its work) went before the task began.
        std::size_t jobs;       // Jobs the work was given.
        bool freedBeforeJobs;   // The value was gone before any job ran.
    };
    const Case cases[] = {
        {"the last owner, owner there", false, false, 1, false},
        {"the last owner, owner gone first", false, true, 0, true},
        {"still shared", true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldWork work;
        bool there = true;
        auto value = std::make_shared<std::vector<int>>(1000, 7);
        const std::weak_ptr<std::vector<int>> watched = value;
        std::shared_ptr<std::vector<int>> other = c.shared ? value : nullptr;
        letGo(Owner{&there}, work, executor, std::move(value));
        if (c.ownerGoneFirst) there = false;
        executor.runUntilIdle();
        EXPECT_EQ(work.jobs.size(), c.jobs) << "a job given to a work whose owner is gone";
        EXPECT_EQ(watched.expired(), c.freedBeforeJobs);
        work.runJobs();
        EXPECT_EQ(watched.expired(), !c.shared) << "the value outlived the job that owned it";
        EXPECT_TRUE(unhandled.empty());
    }
}

}  // namespace
}  // namespace let_go_test
}  // namespace lorvane::async::testing
