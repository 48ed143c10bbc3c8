// LatestFileWriter: one file written whole off the main loop on a thread of its own. The newest
// document staged wins (one waiting replaces the one before it), a clearing removes the file for
// good (no write staged before it lands after it, and a power cut does not bring it back), and
// the close writes what waits, within a bound when one is given.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lorvane::platform {

class LatestFileWriter {
public:
    // Makes the bytes of a staged document, on the writer's thread; a throw fails its write.
    using Document = std::function<std::string()>;

    explicit LatestFileWriter(std::filesystem::path file);
    // Closes without a bound.
    ~LatestFileWriter();
    LatestFileWriter(const LatestFileWriter&) = delete;
    LatestFileWriter& operator=(const LatestFileWriter&) = delete;

    const std::filesystem::path& file() const { return shared_->file; }

    // Makes `document` the newest and answers its place in the order; it replaces one not yet
    // begun. After the close nothing is staged (answers 0).
    std::uint64_t stage(Document document);
    // Drops the document waiting, removes the file and keeps the write under way from landing
    // after it: its temporary goes and the file stays removed. Returns once the removal is flushed
    // to its folder, so that a power cut does not bring the file back. Waits for no write's flush,
    // only for a landing under way (the link and rename that put a written file in place). Throws
    // the removal's or the folder flush's FileSystemError.
    void clear();
    // Blocks until the document of `sequence` or a newer one was tried: returns when it was
    // written, throws why it was not (the document's or the disk's error, or Abandoned when a
    // clearing or a close came first).
    void waitFor(std::uint64_t sequence);
    // Blocks until every document staged so far was tried, whatever came of it.
    void finish();
    // Whether a document staged has not been tried yet.
    bool pending() const;

    class Abandoned final : public std::exception {
    public:
        const char* what() const noexcept override { return "the write was cleared or given up"; }
    };

    // Ends the writing: what waits is still written, and the write under way ends, until
    // `deadline` when one is given. Answers whether everything ended; when not, the thread is left
    // to end alone and its waiters hear Abandoned. What waits then is dropped, and a write not yet
    // in its landing never lands: the file stays as the last write that ended left it. A write
    // already inside its landing when the bound passes (its bytes flushed, the link and rename
    // under way, which no bound can take back) may still land, whole. Later calls answer the first
    // one's answer.
    bool close(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

private:
    // Shared with the thread, which may outlive the writer after a close that gave up.
    struct Shared {
        explicit Shared(std::filesystem::path file) : file(std::move(file)) {}
        const std::filesystem::path file;
        mutable std::mutex mutex;
        std::condition_variable changed;
        // Held across a write's landing and a clearing's removal: neither runs inside the other.
        std::mutex landing;
        Document waiting;
        std::uint64_t staged = 0;
        // The newest document a write has tried, and why it was not written.
        std::uint64_t tried = 0;
        std::uint64_t written = 0;
        std::exception_ptr failure;
        // Documents up to this one never begin their landing: a clearing (or a close that gave up)
        // came after them.
        std::uint64_t dropped = 0;
        bool writing = false;
        bool closing = false;
        bool givenUp = false;

        void run();
    };

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    std::optional<bool> closed_;
};

}  // namespace lorvane::platform
