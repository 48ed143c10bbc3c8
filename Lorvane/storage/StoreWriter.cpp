// The writer thread's loop, the merging of a burst of saves, and the way back to the main thread.
#include "Lorvane/storage/StoreWriter.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "LorvaneCore/storage/RebaseUserSnapshot.h"

namespace lorvane {

StoreWriter::StoreWriter(std::shared_ptr<LocalStore> store, Drive drive, QObject* parent)
    : QObject(parent), store_(std::move(store)), drive_(drive) {
    if (drive_ == Drive::byHand) return;
    // Busy from the start: the thread first reads ahead for the first save (see run), and
    // whoever waits for the queue meanwhile waits for that too.
    busy_ = true;
    thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    if (drive_ == Drive::byHand) {
        while (step()) {
        }
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_all();
    thread_.join();
}

StoreWriter::Ticket StoreWriter::enqueue(std::shared_ptr<const UserSnapshot> snapshot, std::optional<Generation> madeIn,
                                         MovedItems moved) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        queue_.push_back(Queued{ticket, std::move(snapshot), nullptr, madeIn, std::move(moved)});
    }
    wanted_.notify_one();
    return ticket;
}

void StoreWriter::enqueueJob(std::function<void(LocalStore&)> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Queued{0, nullptr, std::move(job), std::nullopt, {}});
    }
    wanted_.notify_one();
}

void StoreWriter::waitForQueue() {
    if (drive_ == Drive::byHand) {
        while (step()) {
        }
        return;
    }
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
    for (const Outcome& outcome : ended) {
        emit committed(outcome.ticket, outcome.error);
        emit stored(outcome.ticket, outcome.error, outcome.stored, outcome.generation);
    }
}

StoreWriter::Generation StoreWriter::replaced(std::shared_ptr<const UserSnapshot> from,
                                              std::shared_ptr<const UserSnapshot> to, ShownRecords shown) {
    ++generation_;
    // A work that stored the snapshot it found has nothing to carry over; its generation still
    // tells the main loop which saves came after it.
    if (from != to) {
        replacements_.push_back(Replacement{generation_, std::move(from), std::move(to), unstoredMoves_,
                                            std::make_shared<const ShownRecords>(std::move(shown))});
    }
    return generation_;
}

StoreWriter::Turn::Turn(StoreWriter& writer) : writer_(writer) {
    writer_.waitForQueue();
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
        runTurn(lock);
    }
}

bool StoreWriter::step() {
    if (drive_ != Drive::byHand) throw std::logic_error("a store writer with its own thread is not stepped by hand");
    if (!std::exchange(preparedByHand_, true)) store_->prepareForSaves();
    std::unique_lock lock(mutex_);
    if (queue_.empty() || busy_) return false;
    runTurn(lock);
    return true;
}

void StoreWriter::runTurn(std::unique_lock<std::mutex>& lock) {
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
        return;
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

std::vector<StoreWriter::Outcome> StoreWriter::commit(const std::vector<Queued>& batch) {
    std::vector<Outcome> outcomes;
    outcomes.reserve(batch.size());
    // What each save of the batch moved, with the saves before it: the last save holds them all.
    std::vector<MovedItems> movedUpTo;
    movedUpTo.reserve(batch.size());
    for (const Queued& queued : batch) {
        movedUpTo.push_back(movedUpTo.empty() ? queued.moved : movedUpTo.back());
        movedUpTo.back().insert(queued.moved.begin(), queued.moved.end());
    }
    const Outcome last = save(batch.back(), movedUpTo.back());
    bool stored = !last.error;
    if (!last.error || batch.size() == 1) {
        for (const Queued& queued : batch) outcomes.push_back(Outcome{queued.ticket, last.error, last.stored, last.generation});
    } else {
        // The merged commit changed nothing; each save now stands or falls on its own.
        for (std::size_t index = 0; index < batch.size(); ++index) outcomes.push_back(save(batch[index], movedUpTo[index]));
        stored = !outcomes.back().error;
    }
    // What the store now holds is moved no more; what it does not hold stays to be carried.
    if (stored) {
        unstoredMoves_.clear();
    } else {
        unstoredMoves_.insert(movedUpTo.back().begin(), movedUpTo.back().end());
    }
    // Saves come in the order they were made, so none still queued was made before this one's
    // generation: what was replaced before it is carried over no more.
    if (const std::optional<Generation> madeIn = batch.back().madeIn) {
        while (!replacements_.empty() && replacements_.front().generation <= *madeIn) replacements_.pop_front();
    }
    // The saves still to come over a replacement carry this batch's moves too: its `from` lacks them.
    for (Replacement& replacement : replacements_) replacement.movedSince.insert(movedUpTo.back().begin(), movedUpTo.back().end());
    return outcomes;
}

std::shared_ptr<const UserSnapshot> StoreWriter::carriedOver(const Queued& queued, const MovedItems& moved,
                                                             ShownRecords* shown) const {
    if (!queued.madeIn) return queued.snapshot;
    std::shared_ptr<const UserSnapshot> snapshot = queued.snapshot;
    // Over each replacement in turn: what the snapshot changed since the store last held it.
    for (const Replacement& replacement : replacements_) {
        if (replacement.generation <= *queued.madeIn) continue;
        MovedItems movedSince = replacement.movedSince;
        movedSince.insert(moved.begin(), moved.end());
        snapshot = std::make_shared<const UserSnapshot>(
            rebaseUserSnapshot(*replacement.to, *replacement.from, *snapshot, movedSince));
        // The first replacement's record is the one the window showed: a later one replaced
        // what the window never showed.
        if (shown) shown->insert(replacement.shown->begin(), replacement.shown->end());
    }
    return snapshot;
}

StoreWriter::Outcome StoreWriter::save(const Queued& queued, const MovedItems& moved) {
    try {
        ShownRecords shown;
        std::shared_ptr<const UserSnapshot> snapshot = carriedOver(queued, moved, &shown);
        MovedItems captured = unstoredMoves_;
        captured.insert(moved.begin(), moved.end());
        store_->save(snapshot, captured, shown.empty() ? nullptr : &shown);
        return Outcome{queued.ticket, nullptr, std::move(snapshot), generation_};
    } catch (...) {
        return Outcome{queued.ticket, std::current_exception(), nullptr, generation_};
    }
}

}  // namespace lorvane
