// SettingsWriter: the one writer of the settings document, wherever it lives (a file, a value of the
// defaults suite), given as "write these bytes". It keeps the writes in order, the newest document
// staged, the rule for the documents staged after a refused one, and the close that writes the
// newest document the owner was not told was refused when it goes before its write ran.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace lorvane {

class SettingsWriter {
public:
    // Puts the bytes down whole where the document lives; throws when they could not be.
    using Place = std::function<void(const std::string& bytes)>;

    // Answers the write of a document staged after a refused one and before its owner took the
    // refusal back: it holds the refused change, so it was not written. Its own change was not
    // refused; the owner stages it again without the refused one.
    class Held final : public std::exception {
    public:
        const char* what() const noexcept override { return "held a refused settings change"; }
    };

    // A staged document: its place in the order and its write.
    struct Staged {
        std::uint64_t sequence = 0;
        std::function<void()> write;
    };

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
    //
    // The one rule for a refusal and the documents after it: every document staged after a refused
    // one, until its owner calls takeBack, was made while the refused change was still shown and
    // holds it. None of them is written: their writes throw Held, and the close leaves them unless
    // it is given the owner's take back. Once
    // the refusal is taken back, the owner stages the document without the refused change; the
    // held writes then put that one down, and throw Held only while nothing newer was staged.
    Staged stage(std::string bytes);
    // A refused document: its place in the order and why it was not kept.
    struct Refusal {
        std::uint64_t sequence = 0;
        std::exception_ptr error;
    };
    // Ends the holding after a refusal and answers the refused document: every document up to it
    // holds the refused change, and every later one staged so far is held. Nothing when no
    // refusal is held.
    std::optional<Refusal> takeBack();
    // The newest document written.
    std::uint64_t writtenSequence() const;
    // Answers, for a refusal the owner has not taken back, the document that holds every change
    // staged after the refused one and not the refused one itself, as its take back would make
    // it; nothing when no change follows the refused one.
    using TakeBack = std::function<std::optional<std::string>(const Refusal&)>;
    // Ends the writing, after any write under way. A refusal still held is taken back with
    // `takeBack` when given, and the document it answers is written: no main loop is left to hear
    // the refusal, and the changes after it are not lost with it. Otherwise the newest staged
    // document is written unless a write has tried it or it is held. The writes that run later
    // find their document written or refused and never touch the place. Throws nothing; a refusal
    // here answers those later writes. Later calls do nothing.
    void close(const TakeBack& takeBack = {});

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
        // From a refusal until the owner takes it back, every document staged is held.
        bool holding = false;
        // The documents staged when the last refusal was taken back: those after the refused one are held.
        std::uint64_t heldThrough = 0;

        // Whether the document of `sequence`, not written nor refused itself, holds a refused change.
        bool holds(std::uint64_t sequence) const;

        // Waits for its turn, then puts down the newest document unless `sequence` is answered already.
        void writeUpTo(std::uint64_t sequence);
    };

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace lorvane
