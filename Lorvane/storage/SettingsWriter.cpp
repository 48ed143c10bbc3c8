// The settings document's writes: in turn, the newest document first, closed once.
#include "Lorvane/storage/SettingsWriter.h"

namespace lorvane {

SettingsWriter::SettingsWriter(Place place) { shared_->place = std::move(place); }

SettingsWriter::~SettingsWriter() { close(); }

SettingsWriter::Staged SettingsWriter::stage(std::string bytes) {
    auto document = std::make_shared<const std::string>(std::move(bytes));
    std::uint64_t sequence = 0;
    {
        // Held only to swap the newest document: a write under way does not hold it.
        std::lock_guard lock(shared_->mutex);
        shared_->newest = std::move(document);
        sequence = ++shared_->staged;
    }
    return Staged{sequence, [shared = shared_, sequence] { shared->writeUpTo(sequence); }};
}

std::optional<SettingsWriter::Refusal> SettingsWriter::takeBack() {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->holding) return std::nullopt;
    shared_->holding = false;
    shared_->heldThrough = shared_->staged;
    return Refusal{shared_->tried, shared_->refusal};
}

std::uint64_t SettingsWriter::writtenSequence() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->written;
}

bool SettingsWriter::Shared::holds(std::uint64_t sequence) const {
    // Once the owner staged again after taking the refusal back, the newest document holds this
    // one's change without the refused one.
    return holding || (sequence <= heldThrough && staged == heldThrough);
}

void SettingsWriter::Shared::writeUpTo(std::uint64_t sequence) {
    std::unique_lock lock(mutex);
    turn.wait(lock, [this] { return !writing; });
    if (written >= sequence) return;
    if (tried >= sequence) std::rethrow_exception(refusal);
    if (holds(sequence)) throw Held();
    // Not closed: the close tries the newest document, and no document is staged after it.
    const std::shared_ptr<const std::string> document = newest;
    const std::uint64_t trying = staged;
    tried = trying;
    writing = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
        place(*document);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    writing = false;
    if (failure) {
        refusal = failure;
        holding = true;
    } else {
        written = trying;
    }
    turn.notify_all();
    if (failure) std::rethrow_exception(failure);
}

void SettingsWriter::close(const TakeBack& takeBack) {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->place) return;
    // The write under way ends first: a refusal it meets is taken back below.
    shared_->turn.wait(lock, [this] { return !shared_->writing; });
    if (shared_->holding && takeBack && shared_->staged > shared_->tried) {
        const Refusal refusal{shared_->tried, shared_->refusal};
        // The turn is the close's while the owner makes the document: no held write begins.
        shared_->writing = true;
        lock.unlock();
        std::optional<std::string> document;
        try {
            document = takeBack(refusal);
        } catch (...) {
            // Nothing to write: the held documents stay unwritten, as without a take back.
        }
        lock.lock();
        shared_->writing = false;
        shared_->holding = false;
        shared_->heldThrough = shared_->staged;
        if (document) {
            shared_->newest = std::make_shared<const std::string>(std::move(*document));
            ++shared_->staged;
        }
        shared_->turn.notify_all();
    }
    if (const std::uint64_t newest = shared_->staged; newest > shared_->tried && !shared_->holds(newest)) {
        lock.unlock();
        try {
            shared_->writeUpTo(newest);
        } catch (...) {
            // Kept as the refusal the later writes answer with.
        }
        lock.lock();
    }
    shared_->turn.wait(lock, [this] { return !shared_->writing; });
    shared_->place = nullptr;
}

}  // namespace lorvane
