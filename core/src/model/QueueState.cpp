// The queue's checked edits, its builders' plain path and its JSON form.
#include "LorvaneCore/model/QueueState.h"

#include <algorithm>

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

namespace {

// Keeps an ordered list of entries, the identifier of the current one and a revision number. Edits
// find entries by a linear search, throw a QueueError when an argument does not fit, and raise the
// revision after a change. The current entry is held by identifier, not by index, so it stays
// current when entries move around it. moveBefore and insertBefore work out an index and leave the
// reordering to move.
constexpr std::ptrdiff_t notFound = -1;

}  // namespace

std::ptrdiff_t QueueState::indexOf(const UUID& entryID) const {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const QueueEntry& entry) { return entry.id == entryID; });
    return found == entries.end() ? notFound : found - entries.begin();
}

// An identifier that matches no entry gives the same answer as having no current entry.
std::ptrdiff_t QueueState::currentIndex() const {
    return currentEntryID ? indexOf(*currentEntryID) : notFound;
}

void QueueState::raiseRevision() {
    // Wraps rather than overflowing: a stored revision may be anything a file held.
    revision = static_cast<std::int64_t>(static_cast<std::uint64_t>(revision) + 1);
}

std::optional<QueueEntry> QueueState::currentEntry() const {
    const auto index = currentIndex();
    if (index == notFound) return std::nullopt;
    return entries[static_cast<std::size_t>(index)];
}

// Without a current entry the whole queue counts as upcoming.
std::vector<QueueEntry> QueueState::upcomingEntries() const {
    const auto index = currentIndex();
    if (index == notFound) return entries;
    return std::vector<QueueEntry>(entries.begin() + index + 1, entries.end());
}

// Entries before the index are dropped, and the chosen one is kept without asking allows. From A,
// B, C, D with index 1 and C refused, the queue becomes B, D with B current.
QueueState QueueState::playingFrom(const std::vector<QueueEntry>& entries, std::int64_t index, const Allows& allows) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= entries.size()) {
        throw QueueError(QueueError::Case::invalidDestination);
    }
    const auto chosen = entries.begin() + static_cast<std::ptrdiff_t>(index);
    QueueState state;
    state.entries.push_back(*chosen);
    std::copy_if(chosen + 1, entries.end(), std::back_inserter(state.entries),
                 [&](const QueueEntry& entry) { return allows(entry.track); });
    state.currentEntryID = chosen->id;
    return state;
}

void QueueState::select(const UUID& entryID) {
    if (indexOf(entryID) == notFound) throw QueueError(QueueError::Case::entryNotFound);
    currentEntryID = entryID;
    raiseRevision();
}

// The destination is the index the entry has afterwards: moving A to 2 in A, B, C first leaves B,
// C and then gives B, C, A. An expected revision that differs from the present one refuses the
// move before anything is touched.
void QueueState::move(const UUID& entryID, std::int64_t destination, std::optional<std::int64_t> expectedRevision) {
    if (expectedRevision && *expectedRevision != revision) throw QueueError(QueueError::Case::staleRevision);
    const auto from = indexOf(entryID);
    if (from == notFound) throw QueueError(QueueError::Case::entryNotFound);
    if (destination < 0 || static_cast<std::uint64_t>(destination) >= entries.size()) {
        throw QueueError(QueueError::Case::invalidDestination);
    }
    QueueEntry moved = std::move(entries[static_cast<std::size_t>(from)]);
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(destination), std::move(moved));
    raiseRevision();
}

void QueueState::moveBefore(const UUID& entryID, const std::optional<UUID>& targetID) {
    if (targetID && *targetID == entryID) return;
    std::int64_t destination = 0;
    // Counts the other entries ahead of the target, which is the index once the moved entry is
    // taken out. Without a target the count runs to the end and the entry becomes last.
    for (const QueueEntry& entry : entries) {
        if (entry.id == entryID) continue;
        if (targetID && entry.id == *targetID) break;
        ++destination;
    }
    const bool targetMissing = targetID && indexOf(*targetID) == notFound;
    if (targetMissing) throw QueueError(QueueError::Case::entryNotFound);
    move(entryID, destination, revision);
}

void QueueState::append(QueueEntry entry) {
    if (indexOf(entry.id) != notFound) throw QueueError(QueueError::Case::duplicateEntry);
    entries.push_back(std::move(entry));
    raiseRevision();
}

void QueueState::insertBefore(QueueEntry entry, const std::optional<UUID>& targetID) {
    // Copied first, because the entry is moved away on the next line.
    const UUID entryID = entry.id;
    append(std::move(entry));
    if (!targetID) return;
    // The new entry is at the end, so the target's index is unaffected by taking it out again: X
    // before B in A, B goes through A, B, X to A, X, B.
    const auto target = indexOf(*targetID);
    if (target == notFound) throw QueueError(QueueError::Case::entryNotFound);
    move(entryID, target);
}

void QueueState::remove(const UUID& entryID) {
    const auto index = indexOf(entryID);
    if (index == notFound) throw QueueError(QueueError::Case::entryNotFound);
    entries.erase(entries.begin() + index);
    // No neighbour takes over; the queue then has no current entry until one is selected.
    if (currentEntryID == entryID) currentEntryID.reset();
    raiseRevision();
}

void QueueState::keepUpcoming(const Allows& allows) {
    const auto current = currentIndex();
    if (current == notFound) return;
    // The current entry and those before it are outside the range, so they stay even if allows
    // would refuse them.
    const auto firstUpcoming = entries.begin() + current + 1;
    entries.erase(std::remove_if(firstUpcoming, entries.end(),
                                 [&](const QueueEntry& entry) { return !allows(entry.track); }),
                  entries.end());
    raiseRevision();
}

}  // namespace lorvane

std::size_t std::hash<lorvane::QueueState>::operator()(const lorvane::QueueState& state) const noexcept {
    return lorvane::Hasher().combine(state.entries).combine(state.currentEntryID).combine(state.revision).finalize();
}

namespace lorvane::json {

QueueState Coding<QueueState>::decode(const Json& value) {
    QueueState state;
    state.entries = required<std::vector<QueueEntry>>(value, "entries");
    state.currentEntryID = optional<UUID>(value, "currentEntryID");
    // The stored number is taken as it is, negative ones included; raiseRevision copes with the
    // largest by wrapping.
    state.revision = required<std::int64_t>(value, "revision");
    return state;
}

void Coding<QueueState>::encode(Json& out, const QueueState& value) {
    out = Json::object();
    put(out, "entries", value.entries);
    putIfPresent(out, "currentEntryID", value.currentEntryID);
    put(out, "revision", value.revision);
}

}  // namespace lorvane::json
