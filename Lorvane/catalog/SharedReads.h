// SharedReads: identical concurrent catalog reads share one load. The first caller of a key starts
// it; later callers wait for the same outcome; a cancelled caller leaves without disturbing the
// others, and the load is cancelled when its last waiter is gone. Sweeps cancel reads by key.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/catalog/CatalogReadKey.h"

namespace lorvane {

// Main thread only. Loads run in unstructured tasks that inherit the first caller's task-local
// values (an interactive read stays one for every waiter) but not its cancellation.
template <class T>
class SharedReads {
public:
    using Load = std::function<async::Task<T>()>;

    // executor runs the removals that cancellation handlers schedule.
    explicit SharedReads(async::Executor& executor)
        : executor_(executor), lifetime_(std::make_shared<SharedReads*>(this)) {}
    SharedReads(const SharedReads&) = delete;
    SharedReads& operator=(const SharedReads&) = delete;
    // Waiters still waiting end with the cancellation error; late outcomes are dropped.
    ~SharedReads() {
        lifetime_.reset();
        cancelAll();
    }

    // The outcome of the shared load of key; load runs only when no load of key is running.
    async::Task<T> value(std::string key, Load load) { return wait(this, std::move(key), std::move(load)); }

    void cancelAll() {
        sweep([](const std::string&) { return true; });
    }
    void cancelReadsContaining(std::string_view text) {
        sweep([text](const std::string& key) { return key.find(text) != std::string::npos; });
    }
    // Every read of the family whose read key begins with prefix.
    void cancelFamily(std::string_view prefix) {
        sweep([prefix](const std::string& key) { return CatalogReadKey::isOfFamily(key, prefix); });
    }
    void cancelSearchReads() { cancelFamily(CatalogReadKey::searchPrefix); }
    void cancelSuggestionReads() { cancelFamily(CatalogReadKey::suggestionsPrefix); }
    void cancelSongPickerReads() { cancelFamily(CatalogReadKey::songPickerSearchPrefix); }
    void cancelAccountPlaylistReads() { cancelFamily(CatalogReadKey::accountPlaylistsPrefix); }

    bool isLoading(const std::string& key) const { return reads_.count(key) > 0; }
    std::size_t loadingCount() const { return reads_.size(); }
    std::size_t waiterCount(const std::string& key) const {
        const auto found = reads_.find(key);
        return found == reads_.end() ? 0 : found->second->waiters.size();
    }

private:
    using Alive = std::weak_ptr<SharedReads*>;

    struct Read {
        std::uint64_t id = 0;
        async::TaskHandle<void> task;
        std::map<std::uint64_t, async::Continuation<T>> waiters;
    };

    static async::Task<T> wait(SharedReads* self, std::string key, Load load) {
        async::checkCancellation();
        std::shared_ptr<Read>& slot = self->reads_[key];
        if (!slot) {
            slot = std::make_shared<Read>();
            slot->id = ++self->lastID_;
            const std::shared_ptr<Read> created = slot;
            created->task = async::spawn(run(self->lifetime_, key, created->id, std::move(load)));
        }
        const std::shared_ptr<Read> read = slot;
        const std::uint64_t readID = read->id;
        const std::uint64_t waiterID = ++self->lastID_;
        const Alive alive = self->lifetime_;
        async::Executor* executor = &self->executor_;
        auto onCancel = [alive, executor, key, readID, waiterID] {
            async::spawnDetached(*executor, removeLater(alive, key, readID, waiterID));
        };
        auto body = [self, read, key, readID, waiterID]() -> async::Task<T> {
            return async::withContinuation<T>([self, read, key, readID, waiterID](async::Continuation<T> continuation) {
                if (async::isCancelled()) {
                    continuation.resumeThrowing(std::make_exception_ptr(async::CancellationError()));
                    self->removeWaiter(key, readID, waiterID);
                    return;
                }
                read->waiters.emplace(waiterID, std::move(continuation));
            });
        };
        co_return co_await async::withCancellationHandler(std::move(body), std::move(onCancel));
    }

    static async::Task<void> run(Alive alive, std::string key, std::uint64_t readID, Load load) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value = co_await load();
        } catch (...) {
            error = std::current_exception();
        }
        if (const auto self = alive.lock()) {
            (*self)->finish(key, readID, std::move(value), error);
        }
    }

    static async::Task<void> removeLater(Alive alive, std::string key, std::uint64_t readID, std::uint64_t waiterID) {
        if (const auto self = alive.lock()) {
            (*self)->removeWaiter(key, readID, waiterID);
        }
        co_return;
    }

    // Matched by key and id: the late outcome of a cancelled or replaced load is dropped.
    void finish(const std::string& key, std::uint64_t readID, std::optional<T> value, std::exception_ptr error) {
        const auto found = reads_.find(key);
        if (found == reads_.end() || found->second->id != readID) {
            return;
        }
        const std::shared_ptr<Read> read = found->second;
        reads_.erase(found);
        auto waiters = std::exchange(read->waiters, {});
        for (auto& [id, continuation] : waiters) {
            if (error) {
                continuation.resumeThrowing(error);
            } else {
                continuation.resume(*value);
            }
        }
    }

    void removeWaiter(const std::string& key, std::uint64_t readID, std::uint64_t waiterID) {
        const auto found = reads_.find(key);
        if (found == reads_.end() || found->second->id != readID) {
            return;
        }
        const std::shared_ptr<Read> read = found->second;
        const auto waiter = read->waiters.find(waiterID);
        if (waiter != read->waiters.end()) {
            const async::Continuation<T> continuation = waiter->second;
            read->waiters.erase(waiter);
            continuation.resumeThrowing(std::make_exception_ptr(async::CancellationError()));
        }
        if (read->waiters.empty()) {
            reads_.erase(found);
            read->task.cancel();
        }
    }

    template <class Match>
    void sweep(Match match) {
        std::vector<std::string> keys;
        for (const auto& [key, read] : reads_) {
            if (match(key)) keys.push_back(key);
        }
        for (const auto& key : keys) {
            const auto found = reads_.find(key);
            const std::shared_ptr<Read> read = found->second;
            reads_.erase(found);
            read->task.cancel();
            auto waiters = std::exchange(read->waiters, {});
            for (auto& [id, continuation] : waiters) {
                continuation.resumeThrowing(std::make_exception_ptr(async::CancellationError()));
            }
        }
    }

    async::Executor& executor_;
    std::map<std::string, std::shared_ptr<Read>> reads_;
    std::uint64_t lastID_ = 0;
    std::shared_ptr<SharedReads*> lifetime_;
};

}  // namespace lorvane
