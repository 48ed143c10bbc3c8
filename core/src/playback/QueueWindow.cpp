// The window rules of the player queue.
#include "LorvaneCore/playback/QueueWindow.h"

#include <algorithm>

namespace lorvane {

namespace {

// Feeds a player from a longer list in pieces. initial cuts the first piece at the starting entry,
// nextBatch supplies the following one when few managed entries remain, and entryID steps from one
// entry to another; all three locate entries by id.
std::vector<QueueEntry>::const_iterator findEntry(const std::vector<QueueEntry>& entries, const UUID& id) {
    return std::find_if(entries.begin(), entries.end(), [&](const QueueEntry& entry) { return entry.id == id; });
}

std::vector<QueueEntry> takeAfter(const std::vector<QueueEntry>& entries, std::vector<QueueEntry>::const_iterator from,
                                  std::size_t count) {
    // The count is clipped before the iterator moves, as going past the end is undefined: 3
    // entries left and a count of 10 give 3.
    auto end = from + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, static_cast<std::size_t>(entries.end() - from)));
    return std::vector<QueueEntry>(from, end);
}

}  // namespace

std::vector<QueueEntry> QueueWindow::initial(const std::vector<QueueEntry>& entries, const UUID& start) {
    auto found = findEntry(entries, start);
    if (found == entries.end()) return {};
    return takeAfter(entries, found, initialWindow);
}

std::vector<QueueEntry> QueueWindow::nextBatch(const std::vector<QueueEntry>& desired,
                                               const std::vector<QueueEntry>& managed,
                                               const std::optional<UUID>& current) {
    if (!current || managed.empty()) return {};
    auto playing = findEntry(managed, *current);
    if (playing == managed.end()) return {};
    // Counts the entries after the playing one: index 7 of 10 leaves 2.
    if (static_cast<std::size_t>(managed.end() - playing - 1) > expansionThreshold) return {};
    // The batch continues after the last managed entry, not the playing one, so entries already
    // queued do not come again.
    auto last = findEntry(desired, managed.back().id);
    if (last == desired.end()) return {};
    return takeAfter(desired, last + 1, batchSize);
}

std::optional<UUID> QueueWindow::entryID(const std::vector<QueueEntry>& entries, const std::optional<UUID>& from,
                                         std::int64_t offset) {
    if (!from) return std::nullopt;
    auto found = findEntry(entries, *from);
    if (found == entries.end()) return std::nullopt;
    std::int64_t index = found - entries.begin();
    std::int64_t target = 0;
    // Signed overflow is undefined, so an extreme offset is caught before the range test.
    if (__builtin_add_overflow(index, offset, &target)) return std::nullopt;
    // No wrapping: index 1 with offset -2 gives -1 and no id.
    if (target < 0 || target >= static_cast<std::int64_t>(entries.size())) return std::nullopt;
    return entries[static_cast<std::size_t>(target)].id;
}

}  // namespace lorvane
