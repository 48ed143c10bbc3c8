// The application's own play queue: the entries in play order, the current entry and a change
// counter, with checked edits and the two builders of a new queue. Edits that fail throw
// QueueError; the owner edits a copy and keeps its old queue when an edit throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/QueueEntry.h"
#include "LorvaneCore/model/QueueError.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct QueueState {
    // A test on a song, such as "may play automatically".
    using Allows = std::function<bool(const Track&)>;

    std::vector<QueueEntry> entries;
    // May name no entry in a queue read from JSON; then it counts as absent.
    std::optional<UUID> currentEntryID;
    // 0 for a queue just built, raised by every successful edit.
    std::int64_t revision = 0;

    std::optional<QueueEntry> currentEntry() const;
    // The entries after the current one; all of them without a current entry.
    std::vector<QueueEntry> upcomingEntries() const;

    // The entry at `index`, then the later entries that pass `allows`; the chosen entry stays
    // even when it fails. An index outside the list throws invalidDestination.
    static QueueState playingFrom(const std::vector<QueueEntry>& entries, std::int64_t index, const Allows& allows);

    // The entries that pass `allows`, shuffled uniformly by `generator` when `shuffle` is set;
    // none when nothing passes.
    template <std::uniform_random_bit_generator Generator>
    static std::optional<QueueState> shuffled(const std::vector<QueueEntry>& entries, bool shuffle,
                                              Generator& generator, const Allows& allows);

    void select(const UUID& entryID);
    // Checks, in order: the expected revision, the entry, then 0 <= destination < count.
    void move(const UUID& entryID, std::int64_t destination, std::optional<std::int64_t> expectedRevision = std::nullopt);
    // Directly before the target, or last without one; a move before itself changes nothing.
    void moveBefore(const UUID& entryID, const std::optional<UUID>& targetID);
    void append(QueueEntry entry);
    // Appends, then moves before the target. A missing target fails after the append, so the
    // value this ran on keeps the new entry: the owner drops the whole working copy.
    void insertBefore(QueueEntry entry, const std::optional<UUID>& targetID);
    void remove(const UUID& entryID);
    // Drops the upcoming entries that fail `allows`; nothing at all without a current entry.
    void keepUpcoming(const Allows& allows);

    bool operator==(const QueueState&) const = default;

private:
    std::ptrdiff_t indexOf(const UUID& entryID) const;
    std::ptrdiff_t currentIndex() const;
    void raiseRevision();
};

template <std::uniform_random_bit_generator Generator>
std::optional<QueueState> QueueState::shuffled(const std::vector<QueueEntry>& entries, bool shuffle,
                                               Generator& generator, const Allows& allows) {
    QueueState state;
    for (const QueueEntry& entry : entries) {
        if (allows(entry.track)) state.entries.push_back(entry);
    }
    if (state.entries.empty()) return std::nullopt;
    if (shuffle) {
        // Fisher-Yates from the back: each place takes a uniform pick of the ones not yet placed.
        for (std::size_t i = state.entries.size() - 1; i > 0; --i) {
            std::uniform_int_distribution<std::size_t> pick(0, i);
            std::swap(state.entries[i], state.entries[pick(generator)]);
        }
    }
    state.currentEntryID = state.entries.front().id;
    return state;
}

}  // namespace lorvane

template <>
struct std::hash<lorvane::QueueState> {
    std::size_t operator()(const lorvane::QueueState& state) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::QueueState> {
    static QueueState decode(const Json& value);
    static void encode(Json& out, const QueueState& value);
};
