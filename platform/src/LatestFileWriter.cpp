// The writer's thread, its newest-wins staging, the clearing no earlier write outlives, and the close.
#include "Platform/LatestFileWriter.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane::platform {

// Writes documents to one file on a thread of its own, so that staging never waits for the disk. A
// staged document replaces one still waiting, and the thread takes whichever is newest. Sequence
// numbers tie the sides together: staged is the last handed out, tried and written tell how far
// the thread has come, and dropped marks those that must no longer land. The mutex guards this
// state, and changed wakes both the thread and the waiters.
LatestFileWriter::LatestFileWriter(std::filesystem::path file)
    : shared_(std::make_shared<Shared>(std::move(file))),
      thread_([shared = shared_] { shared->run(); }) {}

LatestFileWriter::~LatestFileWriter() { close(); }

std::uint64_t LatestFileWriter::stage(Document document) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closing) return 0;
    shared_->waiting = std::move(document);
    // Numbered under the lock that places the document, so the thread can read staged as the
    // number of what it takes.
    const std::uint64_t sequence = ++shared_->staged;
    shared_->changed.notify_all();
    return sequence;
}

void LatestFileWriter::clear() {
    bool removed = false;
    {
        // A write under way lands before this or never: its landing holds the same lock.
        std::lock_guard landing(shared_->landing);
        {
            std::lock_guard lock(shared_->mutex);
            shared_->waiting = nullptr;
            // Covers the write under way as well: with 5 being written, dropped becomes 5 and its
            // landing is refused, while a later 6 passes.
            shared_->dropped = shared_->staged;
            shared_->changed.notify_all();
        }
        std::error_code error;
        removed = std::filesystem::remove(shared_->file, error);
        if (!removed && error) throw FileSystemError(error, shared_->file);
    }
    // Until its folder is flushed, a power cut brings the removed file back. The flush holds no
    // write back: a write staged after the clearing may land meanwhile, as it would after it.
    if (removed) AtomicFile::syncFolder(shared_->file.has_parent_path() ? shared_->file.parent_path() : ".");
}

void LatestFileWriter::waitFor(std::uint64_t sequence) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] {
        return shared_->tried >= sequence || sequence <= shared_->dropped || shared_->givenUp;
    });
    // A newer document counts for an older one: if 3 replaced 2 before the thread took it, the
    // waiter for 2 returns once 3 is written.
    if (shared_->written >= sequence) return;
    if (sequence <= shared_->dropped || shared_->tried < sequence) throw Abandoned();
    if (shared_->failure) std::rethrow_exception(shared_->failure);
}

void LatestFileWriter::finish() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return (!shared_->waiting && !shared_->writing) || shared_->givenUp; });
}

bool LatestFileWriter::pending() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<bool>(shared_->waiting) || shared_->writing;
}

bool LatestFileWriter::close(std::optional<std::chrono::steady_clock::time_point> deadline) {
    // The first result stands, so the destructor does not wait again after a close that ran out of
    // time.
    if (closed_) return *closed_;
    bool ended = true;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->closing = true;
        shared_->changed.notify_all();
        // A document staged before closing is still written, because run() leaves only once
        // nothing waits.
        const auto idle = [this] { return !shared_->waiting && !shared_->writing; };
        if (deadline) {
            ended = shared_->changed.wait_until(lock, *deadline, idle);
        } else {
            shared_->changed.wait(lock, idle);
        }
        if (!ended) {
            // The process is ending: what is still under way never lands, and its waiters hear so.
            shared_->givenUp = true;
            shared_->waiting = nullptr;
            shared_->dropped = shared_->staged;
            shared_->changed.notify_all();
        }
    }
    if (ended) {
        // Joined after the lock is released, since the thread needs the mutex to leave run().
        thread_.join();
    } else {
        // The thread's lambda holds its own reference to the shared state, which therefore
        // outlives this object.
        thread_.detach();
    }
    closed_ = ended;
    return ended;
}

void LatestFileWriter::Shared::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return static_cast<bool>(waiting) || closing; });
        if (!waiting) return;
        const Document document = std::exchange(waiting, nullptr);
        const std::uint64_t sequence = staged;
        writing = true;
        lock.unlock();
        bool landed = false;
        std::exception_ptr error;
        try {
            // Built without the mutex held, so a slow document holds up neither stage() nor
            // pending().
            const std::string bytes = document();
            landed = AtomicFile::write(file, bytes, [this, sequence](const std::function<void()>& land) {
                // Landing is locked before mutex, the same order as in clear(); the reverse order
                // in one of them could deadlock.
                std::lock_guard held(landing);
                {
                    std::lock_guard state(mutex);
                    if (sequence <= dropped) return false;
                }
                land();
                return true;
            });
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        writing = false;
        tried = std::max(tried, sequence);
        // Belongs to the latest try alone: a success after a failure clears it.
        failure = error;
        if (landed) written = sequence;
        changed.notify_all();
        if (givenUp) return;
    }
}

}  // namespace lorvane::platform
