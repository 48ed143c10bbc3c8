// SettingsWriter: the one writer of the settings document, wherever it lives (a file, a value of the
// defaults suite), given as "write these bytes". It keeps the writes in order, the newest document
// staged, and the close that writes that document when the owner goes before its write ran.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace lorvane {

class SettingsWriter {
public:
    // Puts the bytes down whole where the document lives; throws when they could not be.
    using Place = std::function<void(const std::string& bytes)>;

    explicit SettingsWriter(Place place);
    // Closes.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Makes `bytes` the newest document and answers its write, which may run on any thread and in
    // any order with the others, one at a time. A write puts down the newest document staged when it
    // runs: a newer one was made from this one and holds its change. It does nothing when a document
    // as new as its own was written already, and throws that document's refusal when it was refused:
    // a change the user was told is not kept stays so.
    std::function<void()> stage(std::string bytes);
    // Writes the newest staged document unless a write has tried it, after any write under way, and
    // ends the writing: the writes that run later find their document written or refused and never
    // touch the place. Throws nothing; a refusal here answers those later writes. Later calls do nothing.
    void close();

private:
    // Shared with the staged writes, which may outlive the writer.
    struct Shared {
        std::mutex mutex;
        // Signalled when a write ends, so the next one may begin.
        std::condition_variable turn;
        bool writing = false;
        // None once closed.
        Place place;
        std::shared_ptr<const std::string> newest;
        std::uint64_t staged = 0;
        // The newest document a write has tried, kept or not, and the newest one kept.
        std::uint64_t tried = 0;
        std::uint64_t written = 0;
        // Why the document tried last was not kept.
        std::exception_ptr refusal;

        // Waits for its turn, then puts down the newest document unless `sequence` is answered already.
        void writeUpTo(std::uint64_t sequence);
    };

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace lorvane
