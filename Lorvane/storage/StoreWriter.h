// StoreWriter: the one thread that writes the local store. Saves are queued from the main thread
// and committed in the order given; the outcome of each comes back to the main thread as
// `committed`, in the same order. The other work on the whole store (the cloud sync's merge) is
// queued the same way and runs on this thread; its result comes back to the main loop. A save made
// from a snapshot older than what such a work stored is carried over onto what it stored.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include <QObject>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsyncQt/QueuedCall.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/LocalStore.h"

namespace lorvane {

class StoreWriter final : public QObject {
    Q_OBJECT
public:
    using Ticket = std::uint64_t;
    // Counts the works that stored a snapshot of their own (a merge); a snapshot belongs to the
    // generation of the last such work it was made after.
    using Generation = std::uint64_t;

    // Who runs the queue: a thread of the writer's own, or (for tests that must replay one
    // interleaving of saves and works exactly) whoever calls `step`, on the calling thread.
    enum class Drive { ownThread, byHand };

    // Starts the thread; from here on the store is written only through this object.
    explicit StoreWriter(std::shared_ptr<LocalStore> store, Drive drive = Drive::ownThread, QObject* parent = nullptr);
    // Commits what is queued, then ends the thread. Outcomes not yet delivered are dropped.
    ~StoreWriter() override;
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues a save of `snapshot`. Saves queued while the thread was busy are committed together,
    // as the last of them; when that commit fails each is tried again on its own, so one bad save
    // fails no other.
    // With `madeIn`, the snapshot was made from one of that generation: where a work has replaced
    // the store's snapshot since, what the save changed is carried over onto what the work stored,
    // item by item (rebaseUserSnapshot), so that neither the save's change nor the work's is lost.
    // Without, it is saved as it is.
    // `moved`: the playlists and pins the user moved by hand in this save, which the capture and
    // any carrying over take for moved, and no other item.
    Ticket enqueue(std::shared_ptr<const UserSnapshot> snapshot, std::optional<Generation> madeIn = std::nullopt,
                   MovedItems moved = {});
    // Blocks until every queued save has been committed or has failed. Not from the writer thread.
    void waitForQueue();
    // Emits `committed` for each save whose commit has ended and was not told yet, in order. The
    // thread asks for this through the event loop; a caller that waited for the queue may ask at once.
    void deliverOutcomes();

    // Runs `work(store)` on the writer thread after the saves queued before it, and hands back its
    // result (or rethrows its error) on the main loop; saves queued meanwhile are committed after
    // it, so nothing comes between the reads and writes of one work. The work touches nothing of
    // the main thread: what it is given to read stays unchanged until the task resumes. A work
    // that stores another snapshot says so with `replaced`, or saves made before its result was
    // taken in would be committed over what it stored.
    template <class Work>
    auto withStore(Work work) -> async::Task<std::invoke_result_t<Work&, LocalStore&>>;
    // Runs `work(store)` on the calling thread once the queue is empty, holding the writer until it
    // returns; the main loop waits for it. For tests. Not from the writer thread, nor from inside
    // another work.
    template <class Work>
    decltype(auto) lendStore(Work&& work) {
        Turn turn(*this);
        return work(*store_);
    }

    // From inside a work, which has stored `to` in place of `from`: begins a generation, and the
    // saves made from snapshots of the ones before are carried over onto `to` (unless `to` is
    // `from` itself), timed over `shown`, the journal's records the work replaced. Answers the
    // generation begun.
    Generation replaced(std::shared_ptr<const UserSnapshot> from, std::shared_ptr<const UserSnapshot> to,
                        ShownRecords shown = {});

    // Works queued whose result has not come back to the main loop yet; main thread only, for tests.
    int worksOut() const { return worksOut_; }

    // Driven by hand: runs the next turn of the queue (one work, or the saves queued before the
    // next work, committed together) on the calling thread, its outcomes posted to the event loop
    // as the thread's are. False when nothing was queued. A writer with a thread of its own throws
    // std::logic_error: a turn run here would run beside its thread's.
    bool step();
    bool drivenByHand() const { return drive_ == Drive::byHand; }

    // How many commits the thread made (a merged burst counts once); for tests and benchmarks.
    std::uint64_t commits() const;

signals:
    // On this object's thread: the save `ticket` is durable (no error) or failed with `error`.
    void committed(quint64 ticket, std::exception_ptr error);
    // Right after `committed`: when durable, the snapshot the store now holds (the one queued, or
    // what it became carried over onto a work's) and the generation it belongs to.
    void stored(quint64 ticket, std::exception_ptr error, std::shared_ptr<const UserSnapshot> snapshot,
                quint64 generation);

private:
    // The store lent to a caller of withStore, from the queue's end until the caller is done.
    class Turn {
    public:
        explicit Turn(StoreWriter& writer);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        StoreWriter& writer_;
    };

    // A save, or (with `job` set) a work on the whole store.
    struct Queued {
        Ticket ticket;
        std::shared_ptr<const UserSnapshot> snapshot;
        std::function<void(LocalStore&)> job;
        std::optional<Generation> madeIn;
        MovedItems moved;
    };
    struct Outcome {
        Ticket ticket;
        std::exception_ptr error;
        std::shared_ptr<const UserSnapshot> stored;
        Generation generation = 0;
    };
    // What a work stored in place of what, and the generation that begins with it.
    struct Replacement {
        Generation generation;
        std::shared_ptr<const UserSnapshot> from;
        std::shared_ptr<const UserSnapshot> to;
        // What the saves made before it moved that `from` does not hold: those of the saves that
        // failed before it, and of the saves committed since.
        MovedItems movedSince;
        // The journal's records before the work, of the items it changed.
        std::shared_ptr<const ShownRecords> shown;
    };
    void run();
    // With the lock held and a turn queued: runs it, and returns with the lock held again.
    void runTurn(std::unique_lock<std::mutex>& lock);
    void enqueueJob(std::function<void(LocalStore&)> job);
    // On the writer thread: runs the work and posts its outcome to `continuation` on the main loop.
    template <class Result, class Work>
    void answer(Work& work, async::Continuation<Result> continuation);
    // Commits one batch; answers the outcome of each of its saves, in order.
    std::vector<Outcome> commit(const std::vector<Queued>& batch);
    // The queued snapshot carried over the replacements made after its generation; `moved`: what
    // it and the saves of its batch before it moved. `shown` gets the records its window showed of
    // the items those replacements changed.
    std::shared_ptr<const UserSnapshot> carriedOver(const Queued& queued, const MovedItems& moved, ShownRecords* shown = nullptr) const;
    // Saves the queued snapshot (carried over); the outcome names what the store then holds.
    Outcome save(const Queued& queued, const MovedItems& moved);

    std::shared_ptr<LocalStore> store_;
    mutable std::mutex mutex_;
    std::condition_variable wanted_;
    std::condition_variable idle_;
    std::deque<Queued> queue_;
    std::vector<Outcome> ended_;
    bool busy_ = false;
    bool stopping_ = false;
    bool deliveryPosted_ = false;
    Ticket nextTicket_ = 1;
    std::uint64_t commits_ = 0;
    int worksOut_ = 0;
    // The writer thread's own: the current generation and the replacements that saves still queued
    // from older generations are carried over.
    Generation generation_ = 0;
    std::deque<Replacement> replacements_;
    // The writer thread's own: what the saves since the last one committed moved (a failed save's
    // change is held by the next one, which was made from a snapshot that showed it).
    MovedItems unstoredMoves_;
    Drive drive_;
    // Driven by hand: whether the first turn has read ahead for the first save yet.
    bool preparedByHand_ = false;
    std::thread thread_;
};

template <class Work>
auto StoreWriter::withStore(Work work) -> async::Task<std::invoke_result_t<Work&, LocalStore&>> {
    using Result = std::invoke_result_t<Work&, LocalStore&>;
    // Built in their own statements: GCC 12 destroys a temporary written inside a co_await twice.
    auto setup = [this, work = std::move(work)](async::Continuation<Result> continuation) mutable {
        ++worksOut_;
        enqueueJob([this, work = std::move(work), continuation = std::move(continuation)](LocalStore&) mutable {
            answer<Result>(work, std::move(continuation));
        });
    };
    async::Task<Result> waiting = async::withContinuation<Result>(std::move(setup));
    if constexpr (std::is_void_v<Result>) {
        co_await std::move(waiting);
    } else {
        co_return co_await std::move(waiting);
    }
}

template <class Result, class Work>
void StoreWriter::answer(Work& work, async::Continuation<Result> continuation) {
    std::function<void()> outcome;
    try {
        if constexpr (std::is_void_v<Result>) {
            work(*store_);
            outcome = [this, continuation = std::move(continuation)] {
                --worksOut_;
                continuation.resume();
            };
        } else {
            auto value = std::make_shared<Result>(work(*store_));
            outcome = [this, continuation = std::move(continuation), value] {
                --worksOut_;
                continuation.resume(std::move(*value));
            };
        }
    } catch (...) {
        outcome = [this, continuation = std::move(continuation), error = std::current_exception()] {
            --worksOut_;
            continuation.resumeThrowing(error);
        };
    }
    async::postQueuedCall(this, std::move(outcome));
}

}  // namespace lorvane
