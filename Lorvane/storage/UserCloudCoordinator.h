// UserCloudCoordinator: the one owner of the sync task. Requests collapse into one task that
// waits 0.5 s, then runs sync passes while any is wanted: fetch the remote replica, merge it into
// the journal, rebuild and store the snapshot, hand it on, and upload the merged replica when it
// differs from what was fetched (at most three uploads a pass, each after a fresh merge).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/StoreWriter.h"
#include "Lorvane/storage/UserCloudGateway.h"
#include "Lorvane/storage/UserCloudSyncState.h"

namespace lorvane {

class UserCloudCoordinator : public std::enable_shared_from_this<UserCloudCoordinator> {
public:
    static constexpr std::chrono::milliseconds debounce{500};
    static constexpr int maximumAttempts = 3;

    // Made with std::make_shared: a running task keeps the coordinator, and through it the store's
    // writer and the gateway, until it ends. The store is reached only through the writer's thread;
    // `didRestore` is given the snapshot the merge stored, the store's own object, and the writer's
    // generation it belongs to (saves queued from older ones are carried over onto it).
    using Restore = std::function<void(std::shared_ptr<const UserSnapshot>, StoreWriter::Generation)>;
    UserCloudCoordinator(std::shared_ptr<StoreWriter> writer, std::shared_ptr<UserCloudGateway> gateway, Restore didRestore,
                         std::function<void(UserCloudSyncState)> didChangeState, async::Executor& executor,
                         async::ContinuousClock& clock, Log log = Log("Storage", nullptr));
    UserCloudCoordinator(const UserCloudCoordinator&) = delete;
    UserCloudCoordinator& operator=(const UserCloudCoordinator&) = delete;

    // Marks a sync as wanted and returns at once; the sync runs on its own task.
    void schedule();
    // At termination: nothing more is wanted and the running task is cancelled.
    void stop();

    bool isPending() const { return pending_; }
    bool hasTask() const { return static_cast<bool>(task_); }
    // The error of the last failed sync pass; cleared by a successful one. Set before the pass
    // reports its failed state, so that whoever the state reaches can read it.
    const std::exception_ptr& lastFailure() const { return lastFailure_; }
    // What the user reads of lastFailure: the cause of the stop (a journal's or the transport's
    // error by its case, any other error by its own text); nothing when there is none, or the pass
    // was cancelled.
    std::optional<std::string> failureText() const;

private:
    // What a merge stored: the rebuilt snapshot, the store's own object, and the merged replica.
    struct Merged {
        std::shared_ptr<const UserSnapshot> snapshot;
        UserCloudReplica replica;
        // The merge added nothing to what was fetched: there is nothing to upload.
        bool asFetched = false;
        StoreWriter::Generation generation = 0;
    };
    async::Task<void> run();
    async::Task<void> runPass();
    async::Task<void> synchronize();
    async::Task<void> expectAccount(std::string account);
    void report(UserCloudSyncState state) { didChangeState_(state); }

    std::shared_ptr<StoreWriter> writer_;
    std::shared_ptr<UserCloudGateway> gateway_;
    Restore didRestore_;
    std::function<void(UserCloudSyncState)> didChangeState_;
    async::Executor& executor_;
    async::ContinuousClock& clock_;
    // Hears of what a pass could not keep that it does not stop for.
    Log log_;
    async::TaskHandle<void> task_;
    bool pending_ = false;
    std::exception_ptr lastFailure_;
};

}  // namespace lorvane
