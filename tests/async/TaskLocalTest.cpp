// Task-local values: scoped bindings and who sees them.
#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace task_local_test {
namespace {

using TaskLocalTest = AsyncTest;

// "none" is what get() gives wherever no binding is in force, even outside a task. The object can
// be const because withValue() binds for the length of a body and leaves the default alone.
const TaskLocal<std::string> requestName{"none"};

// Takes no argument, so the name it returns can only come from the binding its awaiting task runs
// under.
Task<std::string> readName() {
    co_return requestName.get();
}

TEST_F(TaskLocalTest, BindingIsSeenInsideItsBodyOnly) {
    EXPECT_EQ(requestName.get(), "none");
    auto body = [&]() -> Task<std::vector<std::string>> {
        std::vector<std::string> seen{requestName.get()};
        auto inner = [&]() -> Task<void> {
            seen.push_back(requestName.get());
            seen.push_back(co_await readName());
            auto innermost = [&]() -> Task<void> {
                seen.push_back(requestName.get());
                co_return;
            };
            // The inner binding hides "search" until innermost ends; the next line must see
            // "search" again, not "none".
            co_await requestName.withValue("nested", innermost);
            seen.push_back(requestName.get());
        };
        co_await requestName.withValue("search", inner);
        seen.push_back(requestName.get());
        co_return seen;
    };
    EXPECT_EQ(run(body), (std::vector<std::string>{"none", "search", "search", "nested", "search", "none"}));
}

TEST_F(TaskLocalTest, SpawnAndGroupChildrenInheritAndDetachedTasksDoNot) {
    std::string childSaw;
    std::string spawnedSaw;
    std::string detachedSaw;
    std::string groupChildSaw;
    // The closure keeps a reference to the string, so each target is declared in the test itself
    // and outlives the tasks that write it.
    auto record = [](std::string& into) {
        return [&into]() -> Task<void> {
            into = requestName.get();
            co_return;
        };
    };
    auto groupBody = [&](TaskGroup<void>& group) -> Task<void> {
        group.addTask(record(groupChildSaw));
        co_return;
    };
    auto inside = [&]() -> Task<void> {
        // The temporary closure lives until the end of this whole expression, await included, so
        // the reference it captured stays valid while the coroutine runs.
        co_await record(childSaw)();
        // Neither this task nor the detached one is awaited here; the expectations rely on both
        // having run by the time run(outer) returns.
        spawn(record(spawnedSaw));
        spawnDetached(record(detachedSaw));
        co_await withTaskGroup<void>(groupBody);
    };
    auto outer = [&]() -> Task<void> { co_await requestName.withValue("interactive", inside); };
    run(outer);
    EXPECT_EQ(childSaw, "interactive");
    EXPECT_EQ(spawnedSaw, "interactive");
    EXPECT_EQ(groupChildSaw, "interactive");
    EXPECT_EQ(detachedSaw, "none");
}

TEST_F(TaskLocalTest, BindingSurvivesSuspensionAndEndsOnError) {
    // Has no default given, so an unbound get() yields a null pointer, which the end of the body
    // tests for.
    const TaskLocal<std::shared_ptr<int>> scope;
    auto body = [&]() -> Task<int> {
        auto suspended = [&]() -> Task<void> {
            co_await clock.sleep(1s);
            // Runs after the task was suspended and resumed by the clock, so the binding has to
            // belong to the task and not to the call stack.
            EXPECT_EQ(*scope.get(), 5);
            throw LoadError(1, "late");
        };
        try {
            co_await scope.withValue(std::make_shared<int>(5), suspended);
        } catch (const LoadError&) {
        }
        // The error has passed through withValue() by now. 1 means that the binding was undone on
        // that way out as well.
        co_return scope.get() == nullptr ? 1 : 0;
    };
    auto handle = spawn(executor, body);
    clock.advance(1s);
    EXPECT_EQ(handle.get(), 1);
}

}  // namespace
}  // namespace task_local_test
}  // namespace lorvane::async::testing
