// The writer thread's loop, the merging of a burst of saves, and the way back to the main thread.
#include "Lorvane/storage/StoreWriter.h"

#include <algorithm>
#include <iterator>

namespace lorvane {

StoreWriter::StoreWriter(std::shared_ptr<LocalStore> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    // Busy from the start: the thread first reads ahead for the first save (see run), and
    // whoever waits for the queue meanwhile waits for that too.
    busy_ = true;
    thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_all();
    thread_.join();
}

StoreWriter::Ticket StoreWriter::enqueue(std::shared_ptr<const UserSnapshot> snapshot) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        queue_.push_back(Queued{ticket, std::move(snapshot), nullptr});
    }
    wanted_.notify_one();
    return ticket;
}

void StoreWriter::enqueueJob(std::function<void(LocalStore&)> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Queued{0, nullptr, std::move(job)});
    }
    wanted_.notify_one();
}

void StoreWriter::waitForQueue() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void StoreWriter::deliverOutcomes() {
    std::vector<Outcome> ended;
    {
        std::lock_guard lock(mutex_);
        ended.swap(ended_);
        deliveryPosted_ = false;
    }
    for (const Outcome& outcome : ended) emit committed(outcome.ticket, outcome.error);
}

StoreWriter::Turn::Turn(StoreWriter& writer) : writer_(writer) {
    std::unique_lock lock(writer_.mutex_);
    writer_.idle_.wait(lock, [this] { return writer_.queue_.empty() && !writer_.busy_; });
    writer_.busy_ = true;
}

StoreWriter::Turn::~Turn() {
    {
        std::lock_guard lock(writer_.mutex_);
        writer_.busy_ = false;
    }
    writer_.wanted_.notify_all();
    writer_.idle_.notify_all();
}

std::uint64_t StoreWriter::commits() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

void StoreWriter::run() {
    // What the first save would read (a large journal takes a second) is read now, while the user
    // has not yet acted; saves and turns queued meanwhile wait for it.
    store_->prepareForSaves();
    std::unique_lock lock(mutex_);
    busy_ = false;
    idle_.notify_all();
    for (;;) {
        wanted_.wait(lock, [this] { return (stopping_ && !busy_) || (!queue_.empty() && !busy_); });
        if (queue_.empty()) return;
        if (queue_.front().job) {
            std::function<void(LocalStore&)> job = std::move(queue_.front().job);
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            // The work answers the main loop itself; what it held goes here, off the main loop.
            job(*store_);
            job = nullptr;
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            continue;
        }
        // The saves up to the next work are one burst: the work sees them committed.
        const auto end = std::find_if(queue_.begin(), queue_.end(), [](const Queued& queued) { return bool(queued.job); });
        std::vector<Queued> batch(std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
        queue_.erase(queue_.begin(), end);
        busy_ = true;
        lock.unlock();
        std::vector<Outcome> outcomes = commit(batch);
        // The snapshots of the batch may be the last references to old libraries: freed here,
        // not on the main thread.
        batch.clear();
        lock.lock();
        commits_ += 1;
        // Moved, not copied: an error's count lives in the C++ library, out of the sanitizer's
        // sight, so no reference to it stays behind on this thread once it is handed over.
        ended_.insert(ended_.end(), std::make_move_iterator(outcomes.begin()), std::make_move_iterator(outcomes.end()));
        busy_ = false;
        const bool post = !std::exchange(deliveryPosted_, true);
        idle_.notify_all();
        if (post) {
            lock.unlock();
            async::postQueuedCall(this, [this] { deliverOutcomes(); });
            lock.lock();
        }
    }
}

std::vector<StoreWriter::Outcome> StoreWriter::commit(const std::vector<Queued>& batch) {
    std::vector<Outcome> outcomes;
    outcomes.reserve(batch.size());
    std::exception_ptr error = save(batch.back().snapshot);
    if (!error || batch.size() == 1) {
        for (const Queued& queued : batch) outcomes.push_back(Outcome{queued.ticket, error});
        return outcomes;
    }
    // The merged commit changed nothing; each save now stands or falls on its own.
    for (const Queued& queued : batch) outcomes.push_back(Outcome{queued.ticket, save(queued.snapshot)});
    return outcomes;
}

std::exception_ptr StoreWriter::save(const std::shared_ptr<const UserSnapshot>& snapshot) {
    try {
        store_->save(snapshot);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

}  // namespace lorvane
