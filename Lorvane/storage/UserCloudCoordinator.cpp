// The sync task and its passes. The merge (load the journal, apply the fetched replica, rebuild
// and save the snapshot) is one work on the store's writer thread, so no local save comes between
// its steps and the main loop only takes its result; local saves made while a gateway call waits
// are caught by the merge of the same attempt or by the check after upload, and those made while
// the merge is out are carried over onto what it stored, by the writer.
#include "Lorvane/storage/UserCloudCoordinator.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/storage/RebuildUserSnapshot.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "Lorvane/storage/StoreFailureLog.h"
#include "Lorvane/storage/UserCloudGatewayError.h"

namespace lorvane {

UserCloudCoordinator::UserCloudCoordinator(std::shared_ptr<StoreWriter> writer, std::shared_ptr<UserCloudGateway> gateway,
                                           Restore didRestore,
                                           std::function<void(UserCloudSyncState)> didChangeState,
                                           async::Executor& executor, async::ContinuousClock& clock, Log log)
    : writer_(std::move(writer)),
      gateway_(std::move(gateway)),
      didRestore_(std::move(didRestore)),
      didChangeState_(std::move(didChangeState)),
      executor_(executor),
      clock_(clock),
      log_(std::move(log)) {}

void UserCloudCoordinator::schedule() {
    pending_ = true;
    report(UserCloudSyncState::waiting);
    if (task_) return;
    std::weak_ptr<UserCloudCoordinator> weak = weak_from_this();
    task_ = async::spawn(executor_, [weak]() -> async::Task<void> {
        const auto self = weak.lock();
        if (!self) co_return;
        co_await self->run();
    });
}

void UserCloudCoordinator::stop() {
    pending_ = false;
    task_.cancel();
}

async::Task<void> UserCloudCoordinator::run() {
    try {
        co_await clock_.sleep(debounce);
    } catch (const async::CancellationError&) {
        task_ = {};
        co_return;
    }
    while (pending_ && !async::isCancelled()) {
        try {
            co_await runPass();
            lastFailure_ = nullptr;
        } catch (...) {
            lastFailure_ = std::current_exception();
        }
    }
    task_ = {};
}

async::Task<void> UserCloudCoordinator::runPass() {
    pending_ = false;
    report(UserCloudSyncState::waiting);
    std::exception_ptr failure;
    try {
        co_await synchronize();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        report(pending_ ? UserCloudSyncState::waiting : UserCloudSyncState::synchronized);
        co_return;
    }
    lastFailure_ = failure;
    try {
        std::rethrow_exception(failure);
    } catch (const UserCloudError& error) {
        report(error.errorCase() == UserCloudError::Case::accountChanged ? UserCloudSyncState::accountChanged
                                                                        : UserCloudSyncState::failed);
    } catch (const UserCloudGatewayError& error) {
        report(error.errorCase() == UserCloudGatewayError::Case::unavailable ? UserCloudSyncState::waiting
                                                                            : UserCloudSyncState::failed);
    } catch (...) {
        report(UserCloudSyncState::failed);
    }
    std::rethrow_exception(failure);
}

namespace {

constexpr const char* damagedText =
    "The data in the sync folder is damaged and cannot be read. Your data remains on this computer.";
constexpr const char* unknownText = "Sync stopped for a reason Lorvane does not know. Your data remains on this computer.";

// Why a sync pass stopped, in the user's words. The journal's and the transport's errors keep the
// generic text everywhere else (a local save that fails is no sync folder's fault): only a pass
// that stopped says its cause, since trying again or checking the connection changes none of them.
std::string stopText(const UserCloudError& error) {
    switch (error.errorCase()) {
        case UserCloudError::Case::unsupportedSchema:
            return "The sync folder holds data from a newer version of Lorvane. Update Lorvane on this computer to sync.";
        case UserCloudError::Case::duplicateIdentity:
        case UserCloudError::Case::mismatchedIdentity:
        case UserCloudError::Case::conflictingRevision: return damagedText;
        case UserCloudError::Case::clockExhausted:
            return "Lorvane cannot record more changes for sync on this computer. Your data remains on this computer.";
        case UserCloudError::Case::accountChanged: return "Sync folder changed. Sync is paused to protect your data.";
    }
    return unknownText;
}

std::string stopText(const UserCloudGatewayError& error) {
    switch (error.errorCase()) {
        case UserCloudGatewayError::Case::conflict:
            return "Another computer kept changing the sync folder during the sync. Try folder sync again.";
        case UserCloudGatewayError::Case::invalidPayload: return damagedText;
        case UserCloudGatewayError::Case::unavailable: return "The sync folder is not available right now.";
    }
    return unknownText;
}

}  // namespace

std::optional<std::string> UserCloudCoordinator::failureText() const {
    if (!lastFailure_) return std::nullopt;
    try {
        std::rethrow_exception(lastFailure_);
    } catch (const async::CancellationError&) {
        return std::nullopt;
    } catch (const UserCloudError& error) {
        return stopText(error);
    } catch (const UserCloudGatewayError& error) {
        return stopText(error);
    } catch (const Error& error) {
        return error.description();
    } catch (...) {
        return unknownText;
    }
}

async::Task<void> UserCloudCoordinator::expectAccount(std::string account) {
    const std::string current = co_await gateway_->accountIdentity();
    if (current != account) throw UserCloudError(UserCloudError::Case::accountChanged);
}

async::Task<void> UserCloudCoordinator::synchronize() {
    const std::string account = co_await gateway_->accountIdentity();
    co_await writer_->withStore([&account](LocalStore& store) { store.bindAccount(account); });
    async::checkCancellation();
    for (int attempt = 1;; ++attempt) {
        const UserCloudGateway::Fetched fetched = co_await gateway_->fetchReplica(account);
        co_await expectAccount(account);
        async::checkCancellation();

        // One work on the writer thread, after every queued local save: none comes between the
        // load and the save of the merge, and the main loop only takes the result. The fetched
        // replica is read there while this task waits, and nothing else touches it; the two
        // replicas are compared there too, as they grow with the user's data.
        Merged merged = co_await writer_->withStore([&fetched, writer = writer_.get()](LocalStore& store) {
            UserCloudJournal journal = store.loadJournal();
            const UserCloudReplica before = journal.replica;
            // A copy of this data folder elsewhere (copied, or put back from a backup) writes under
            // the same device: this one then takes an identifier of its own, which the save below
            // keeps with the merge. What the merge takes in as this machine's changes stays marked
            // in the journal it saves until an upload brings it to the sync folder: a quit, a
            // refused save or a folder gone before then leaves it this machine's for the next merge.
            journal.apply(fetched.replica, [&store] { return store.makeDeviceID(); });
            const bool asFetched = journal.replica == fetched.replica;
            // Nothing to upload: the sync folder holds all of it already.
            if (asFetched) journal.notUploaded.clear();
            // Rebuilt over what the rows hold, not a fresh decode of them: the restore's snapshot
            // then shares its library with the published one, and nobody compares or rebuilds what
            // was read from it. Saved as one shared object, so the restore can keep the store's own.
            const std::shared_ptr<const UserSnapshot> current = store.currentShared();
            auto rebuilt = std::make_shared<const UserSnapshot>(rebuildUserSnapshot(*current, journal.replica));
            // A merge that brought nothing keeps the rows' object: nothing queued meanwhile is then
            // carried over.
            std::shared_ptr<const UserSnapshot> snapshot = *rebuilt == *current ? current : std::move(rebuilt);
            store.save(snapshot, journal);
            // The saves made from what the main loop showed before this result is taken in are
            // carried over onto it, so none of them deletes what the merge brought in.
            // Timed over what they showed, which is what their user changed.
            const StoreWriter::Generation generation =
                writer->replaced(current, snapshot, UserCloudJournal::recordsReplaced(before, journal.replica));
            return Merged{std::move(snapshot), std::move(journal.replica), asFetched, generation};
        });
        didRestore_(std::move(merged.snapshot), merged.generation);
        if (merged.asFetched) co_return;

        bool conflicted = false;
        try {
            co_await gateway_->saveReplica(merged.replica, fetched.changeTag, account);
            co_await expectAccount(account);
            async::checkCancellation();
        } catch (const UserCloudGatewayError& error) {
            if (error.errorCase() != UserCloudGatewayError::Case::conflict || attempt == maximumAttempts) throw;
            conflicted = true;
        }
        if (!conflicted) {
            const UserCloudReplica& uploaded = merged.replica;
            const bool stale = co_await writer_->withStore([&uploaded, log = &log_](LocalStore& store) {
                UserCloudJournal journal = store.loadJournal();
                if (!journal.notUploaded.empty()) {
                    // The sync folder holds them now. Kept should the save fail: the next merge
                    // then meets them there as the same writes, and they change nothing.
                    journal.notUploaded.clear();
                    try {
                        store.save(store.currentShared(), journal);
                    } catch (const std::exception&) {
                        log->error("The sync folder holds the changes this computer claimed, but clearing the claim failed; "
                                  "the next sync meets them there: error=%{public}s",
                                  StoreFailureLog::errorText(std::current_exception()));
                    }
                }
                return !(journal.replica == uploaded);
            });
            if (stale) pending_ = true;
            co_return;
        }
        async::checkCancellation();
    }
}

}  // namespace lorvane
