// Reading, writing and removing the saved session in its one backing, and the writes handed to
// the background work: one at a time, in the order given, each waiting one replaced by the next.
#include "Lorvane/playback/PlaybackSessionStore.h"

#include <QDir>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/CoderError.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"

namespace lorvane {

namespace {

[[noreturn]] void corrupt() {
    throw CoderError(CoderError::Case::coderReadCorrupt);
}

[[noreturn]] void invalidValue() {
    throw CoderError(CoderError::Case::coderInvalidValue);
}

// A valid session, or a queue built without playing: entries of which none is current yet, at
// position 0, that would be a valid session from its first entry.
bool storable(const PlaybackSession& session) {
    if (session.isValid()) return true;
    if (session.queue.currentEntryID || session.queue.entries.empty() || session.position != 0) return false;
    PlaybackSession fromFirst = session;
    fromFirst.queue.currentEntryID = session.queue.entries.front().id;
    return fromFirst.isValid();
}

}  // namespace

// The file or the defaults: what a write may touch from another thread.
struct PlaybackSessionStore::Backing {
    std::optional<std::filesystem::path> file;
    platform::Defaults* defaults = nullptr;

    // Stores `session` (a valid one), or removes the stored one when none.
    void change(const std::optional<PlaybackSession>& session) const {
        if (session) {
            write(*session);
        } else {
            remove();
        }
    }
    void write(const PlaybackSession& session) const {
        std::string bytes = json::encodeText(session);
        if (bytes.size() > PlaybackSession::maximumBytes) invalidValue();
        if (file) {
            platform::AtomicFile::write(*file, bytes);
        } else if (defaults != nullptr) {
            defaults->setData(PlaybackSessionStore::defaultsKey, bytes);
        }
    }
    void remove() const {
        if (file) {
            std::error_code failed;
            std::filesystem::remove(*file, failed);
            if (failed) throw platform::FileSystemError(failed, *file);
        }
        if (defaults != nullptr) defaults->remove(PlaybackSessionStore::defaultsKey);
    }
};

// Shared by the main thread and the background work's thread; `mutex` guards what the two share.
struct PlaybackSessionStore::Writer {
    Writer(Backing backing, async::BackgroundWork& work, async::Executor& executor)
        : backing(std::move(backing)), work(work), executor(executor) {}

    const Backing backing;
    async::BackgroundWork& work;
    async::Executor& executor;

    std::mutex mutex;
    std::condition_variable idle;
    // The change waiting: a session to store, or none to remove it.
    std::optional<std::optional<PlaybackSession>> waiting;
    bool writing = false;
    std::vector<std::exception_ptr> failures;

    // Main thread only.
    bool scheduled = false;
    PlaybackSessionStore* owner = nullptr;

    // On the background work: writes what waits until nothing does.
    void writeWaiting() {
        std::unique_lock lock(mutex);
        while (waiting) {
            std::optional<PlaybackSession> change = std::move(*waiting);
            waiting.reset();
            writing = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                backing.change(change);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            writing = false;
            if (failure) failures.push_back(std::move(failure));
            idle.notify_all();
        }
    }
};

PlaybackSessionStore::PlaybackSessionStore(bool inMemory, std::optional<QString> directory, platform::Defaults* defaults) {
    if (inMemory) return;
    if (directory) {
        path_ = QDir(*directory).filePath(QString::fromLatin1(fileName));
        return;
    }
    defaults_ = defaults;
}

PlaybackSessionStore::Backing PlaybackSessionStore::backing() const {
    return Backing{path_ ? std::optional<std::filesystem::path>(path_->toStdString()) : std::nullopt, defaults_};
}

PlaybackSessionStore::~PlaybackSessionStore() {
    if (!writer_) return;
    flush();
    writer_->owner = nullptr;
}

void PlaybackSessionStore::writeThrough(async::BackgroundWork& work, async::Executor& executor) {
    if (!path_ && defaults_ == nullptr) return;
    flush();
    if (writer_) writer_->owner = nullptr;
    writer_ = std::make_shared<Writer>(backing(), work, executor);
    writer_->owner = this;
}

std::optional<PlaybackSession> PlaybackSessionStore::load() {
    flush();
    std::optional<std::string> bytes;
    if (path_) {
        const auto contents = platform::AtomicFile::read(path_->toStdString(), PlaybackSession::maximumBytes);
        if (contents.oversized) corrupt();
        if (!contents.bytes) return std::nullopt;
        bytes = *contents.bytes;
    } else if (defaults_) {
        bytes = defaults_->data(defaultsKey);
    } else {
        bytes = memory_;
    }
    if (!bytes) return std::nullopt;
    if (bytes->size() > PlaybackSession::maximumBytes) corrupt();
    PlaybackSession session = json::decodeText<PlaybackSession>(*bytes);
    if (!storable(session)) corrupt();
    return session;
}

void PlaybackSessionStore::save(PlaybackSession session) {
    if (!storable(session)) invalidValue();
    if (writer_) {
        {
            std::lock_guard lock(writer_->mutex);
            writer_->waiting = std::optional<PlaybackSession>(std::move(session));
        }
        schedule();
        return;
    }
    if (path_ || defaults_) {
        backing().write(session);
        return;
    }
    std::string bytes = json::encodeText(session);
    if (bytes.size() > PlaybackSession::maximumBytes) invalidValue();
    memory_ = std::move(bytes);
}

void PlaybackSessionStore::clear() {
    if (writer_) {
        {
            std::lock_guard lock(writer_->mutex);
            writer_->waiting = std::optional<PlaybackSession>();
        }
        schedule();
        return;
    }
    backing().remove();
    memory_.reset();
}

std::optional<std::string> PlaybackSessionStore::setAside() {
    flush();
    if (path_) {
        const std::filesystem::path file = path_->toStdString();
        const std::filesystem::path aside = platform::AtomicFile::asideName(file, "unreadable");
        std::error_code failed;
        std::filesystem::rename(file, aside, failed);
        if (failed == std::errc::no_such_file_or_directory) return std::nullopt;
        if (failed) throw platform::FileSystemError(failed, file);
        try {
            platform::AtomicFile::syncFolder(file.parent_path());
        } catch (const platform::FileSystemError&) {
            // Moved all the same; only a power cut could bring the old name back, to be met once more.
        }
        return aside.string();
    }
    if (defaults_ != nullptr) {
        const std::optional<std::string> bytes = defaults_->data(defaultsKey);
        if (!bytes) return std::nullopt;
        // Beside the suite, not in it: a session over the cap would take the suite over its own.
        std::optional<std::string> aside;
        if (const auto& suite = defaults_->file()) {
            const std::filesystem::path file = platform::AtomicFile::asideName(suite->parent_path() / defaultsKey, "unreadable");
            platform::AtomicFile::write(file, *bytes);
            aside = file.string();
        }
        defaults_->remove(defaultsKey);
        return aside;
    }
    memory_.reset();
    return std::nullopt;
}

void PlaybackSessionStore::flush() {
    if (!writer_) return;
    {
        std::unique_lock lock(writer_->mutex);
        writer_->idle.wait(lock, [this] { return !writer_->writing; });
        // Written under the lock: a drain starting meanwhile finds nothing waiting.
        if (writer_->waiting) {
            std::optional<PlaybackSession> change = std::move(*writer_->waiting);
            writer_->waiting.reset();
            try {
                writer_->backing.change(change);
            } catch (...) {
                writer_->failures.push_back(std::current_exception());
            }
        }
    }
    report();
}

void PlaybackSessionStore::schedule() {
    if (writer_->scheduled) return;
    writer_->scheduled = true;
    async::spawnDetached(writer_->executor, drain(writer_));
}

async::Task<void> PlaybackSessionStore::drain(std::shared_ptr<Writer> writer) {
    // A store gone has written what waited, and its work may be gone after it.
    if (writer->owner == nullptr) co_return;
    try {
        // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
        std::function<void()> job = [writer] { writer->writeWaiting(); };
        co_await writer->work.run(std::move(job));
    } catch (...) {
        // A cancelled wait: what is still waiting goes with the next change or the flush.
    }
    writer->scheduled = false;
    PlaybackSessionStore* owner = writer->owner;
    if (owner == nullptr) co_return;
    owner->report();
    bool more = false;
    {
        std::lock_guard lock(writer->mutex);
        more = writer->waiting.has_value();
    }
    if (more) owner->schedule();
}

void PlaybackSessionStore::report() {
    std::vector<std::exception_ptr> failures;
    {
        std::lock_guard lock(writer_->mutex);
        failures.swap(writer_->failures);
    }
    for (std::exception_ptr& failure : failures) {
        if (didFail) didFail(std::move(failure));
    }
}

}  // namespace lorvane
