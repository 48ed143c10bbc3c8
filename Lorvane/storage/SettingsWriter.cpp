// The settings document's writes: in turn, the newest document first, closed once.
#include "Lorvane/storage/SettingsWriter.h"

namespace lorvane {

SettingsWriter::SettingsWriter(Place place) { shared_->place = std::move(place); }

SettingsWriter::~SettingsWriter() { close(); }

std::function<void()> SettingsWriter::stage(std::string bytes) {
    auto document = std::make_shared<const std::string>(std::move(bytes));
    std::uint64_t sequence = 0;
    {
        // Held only to swap the newest document: a write under way does not hold it.
        std::lock_guard lock(shared_->mutex);
        shared_->newest = std::move(document);
        sequence = ++shared_->staged;
    }
    return [shared = shared_, sequence] { shared->writeUpTo(sequence); };
}

void SettingsWriter::Shared::writeUpTo(std::uint64_t sequence) {
    std::unique_lock lock(mutex);
    turn.wait(lock, [this] { return !writing; });
    if (written >= sequence) return;
    if (tried >= sequence) std::rethrow_exception(refusal);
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
    } else {
        written = trying;
    }
    turn.notify_all();
    if (failure) std::rethrow_exception(failure);
}

void SettingsWriter::close() {
    std::unique_lock lock(shared_->mutex);
    if (!shared_->place) return;
    if (const std::uint64_t newest = shared_->staged; newest > shared_->tried) {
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
