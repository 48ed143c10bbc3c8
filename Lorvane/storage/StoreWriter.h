// StoreWriter: the one thread that writes the local store. Saves are queued from the main thread
// and committed in the order given; the outcome of each comes back to the main thread as
// `committed`, in the same order. Everything else that touches the store waits for the queue.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QObject>

#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/LocalStore.h"

namespace lorvane {

class StoreWriter final : public QObject {
    Q_OBJECT
public:
    using Ticket = std::uint64_t;

    // Starts the thread; from here on the store is written only through this object.
    explicit StoreWriter(std::shared_ptr<LocalStore> store, QObject* parent = nullptr);
    // Commits what is queued, then ends the thread. Outcomes not yet delivered are dropped.
    ~StoreWriter() override;
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues a save of `snapshot`. Saves queued while the thread was busy are committed together,
    // as the last of them; when that commit fails each is tried again on its own, so one bad save
    // fails no other.
    Ticket enqueue(std::shared_ptr<const UserSnapshot> snapshot);
    // Blocks until every queued save has been committed or has failed. Not from the writer thread.
    void waitForQueue();
    // Emits `committed` for each save whose commit has ended and was not told yet, in order. The
    // thread asks for this through the event loop; a caller that waited for the queue may ask at once.
    void deliverOutcomes();

    // Runs `work(store)` on the calling thread once the queue is empty; the thread commits no save
    // until it returns (saves may still be queued meanwhile). For the few operations that read or
    // write the store as a whole. Not from the writer thread, nor from inside another `work`.
    template <class Work>
    decltype(auto) withStore(Work&& work) {
        Turn turn(*this);
        return work(*store_);
    }

    // How many commits the thread made (a merged burst counts once); for tests and benchmarks.
    std::uint64_t commits() const;

signals:
    // On this object's thread: the save `ticket` is durable (no error) or failed with `error`.
    void committed(quint64 ticket, std::exception_ptr error);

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

    struct Queued {
        Ticket ticket;
        std::shared_ptr<const UserSnapshot> snapshot;
    };
    struct Outcome {
        Ticket ticket;
        std::exception_ptr error;
    };
    void run();
    // Commits one batch; answers the outcome of each of its saves, in order.
    std::vector<Outcome> commit(const std::vector<Queued>& batch);
    std::exception_ptr save(const std::shared_ptr<const UserSnapshot>& snapshot);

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
    std::thread thread_;
};

}  // namespace lorvane
