// Brings the rows of one area in line with a changed list: deletes the rows of items that are
// gone, re-encodes items that changed, moves positions and inserts rows for new items. Changes
// stay pending in the context; the store commits or discards them for the whole save. A change
// that leaves every other item where it was (a like, a rest, a new preference at the end) touches
// only its own rows.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/foundation/ChangedStretch.h"
#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Lorvane/storage/StoreContext.h"

namespace lorvane {

class AreaRowWriter {
public:
    explicit AreaRowWriter(StoreContext& context) : context_(context) {}

    // Repeated identities in either list or among the area's rows fail with duplicateSnapshots
    // before any row is touched. False for an unchanged list, which touches nothing. With
    // `rowsHoldPrevious` (no one else wrote since `previous` was loaded or saved) a change in place
    // is written without reading the area's other rows.
    // `same` tells whether an item's row may stay as it is.
    template <class List, class Same = std::equal_to<typename List::value_type>>
    bool write(StorageArea area, const List& previous, const List& current, bool rowsHoldPrevious, Same same = {}) {
        // The very same items are unchanged without looking at them.
        if (previous.sharesItemsWith(current)) return false;
        const Window window = changedWindow(previous, current, same);
        if (window.unchanged) return false;
        if (rowsHoldPrevious && writeInPlace(area, previous, current, window, same)) return true;
        return writeByIdentity(area, previous, current, rowsHoldPrevious, same);
    }

private:
    // The items between the longest common start and the longest common end of the two lists.
    struct Window {
        bool unchanged = false;
        std::size_t start = 0;
        std::size_t previousEnd = 0;
        std::size_t currentEnd = 0;
    };

    template <class List, class Same>
    static Window changedWindow(const List& previous, const List& current, Same& same) {
        const std::optional<ChangedStretch> stretch = ChangedStretch::between(previous, current, same);
        if (!stretch) return {true, 0, 0, 0};
        return {false, stretch->start, stretch->previousEnd, stretch->currentEnd};
    }

    // Items changed where they stand, or new items after every previous one: their rows alone are
    // written. False, with nothing written, for any other change (or rows not as expected).
    template <class List, class Same>
    bool writeInPlace(StorageArea area, const List& previous, const List& current, const Window& window, Same& same) {
        using Element = typename List::value_type;
        const std::size_t changedPrevious = window.previousEnd - window.start;
        const std::size_t changedCurrent = window.currentEnd - window.start;
        const bool replaced = changedPrevious == changedCurrent;
        const bool appended = changedPrevious == 0 && window.currentEnd == current.size();
        if (!replaced && !appended) return false;

        struct Change {
            std::size_t index;
            std::string identity;
            std::optional<std::int64_t> rowID;
        };
        std::vector<Change> changes;
        changes.reserve(changedCurrent);
        std::unordered_set<std::string> appendedIdentities;
        for (std::size_t index = window.start; index < window.currentEnd; ++index) {
            if (replaced && same(previous[index], current[index])) continue;
            std::string identity = storageIdentity(current[index]);
            if (replaced && identity != storageIdentity(previous[index])) return false;
            const auto rows = context_.fetchRowPlaces(area, identity);
            if (replaced) {
                if (rows.size() != 1 || rows.front().position != static_cast<std::int64_t>(index)) return false;
                changes.push_back({index, std::move(identity), rows.front().rowID});
            } else {
                // The rows hold the previous list: a new identity found among them, or twice among
                // the new items, is a repeat, which the whole comparison reports.
                if (!rows.empty() || !appendedIdentities.insert(identity).second) return false;
                changes.push_back({index, std::move(identity), std::nullopt});
            }
        }
        for (const Change& change : changes) {
            const Element& element = current[change.index];
            if (change.rowID) {
                context_.setPayload(*change.rowID, json::encodeText(element), storageOccurredAt(element));
            } else {
                context_.insert(StorageEntityRecord(area, change.identity, static_cast<std::int64_t>(change.index),
                                                    storageOccurredAt(element), json::encodeText(element)));
            }
        }
        return true;
    }

    // Any other change: items are matched to the area's rows by identity, with one map whose keys
    // are the rows' own identities, so no identity is made twice for a row. With the rows laid out
    // as `previous` (row k at position k holding previous[k]) no identity of a previous item is
    // made at all; a listening session put at the head of a full history comes here on every play.
    // Otherwise (the first save after a read, a failed commit or another writer) each previous item
    // is looked up to learn which rows may keep their payload. Every repeat, in either list or among
    // the rows, is found before the first row is touched.
    template <class List, class Same>
    bool writeByIdentity(StorageArea area, const List& previous, const List& current, bool rowsHoldPrevious,
                         Same& same) {
        constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
        const auto rows = context_.fetchRowPlaces(area);
        bool held = rowsHoldPrevious && rows.size() == previous.size();
        for (std::size_t index = 0; held && index < rows.size(); ++index) {
            held = rows[index].position == static_cast<std::int64_t>(index);
        }

        // Identities without a row, kept where the map's views of them stay put; in the map they
        // stand after the rows, at rows.size() + their index here.
        struct Unrowed {
            std::string identity;
            bool current = false;
        };
        std::deque<Unrowed> unrowed;
        std::unordered_map<std::string_view, std::size_t> byIdentity;
        byIdentity.reserve(rows.size());
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (!byIdentity.emplace(rows[index].identity, index).second) throw duplicates();
        }
        const auto addUnrowed = [&](std::string identity, bool current) {
            unrowed.push_back({std::move(identity), current});
            byIdentity.emplace(unrowed.back().identity, rows.size() + unrowed.size() - 1);
            return rows.size() + unrowed.size() - 1;
        };

        // previousOf[row]: the previous item the row holds, whose payload it may keep.
        std::vector<std::size_t> previousOf;
        if (!held) {
            previousOf.assign(rows.size(), none);
            for (std::size_t index = 0; index < previous.size(); ++index) {
                std::string identity = storageIdentity(previous[index]);
                const auto found = byIdentity.find(identity);
                if (found == byIdentity.end()) {
                    addUnrowed(std::move(identity), false);
                } else if (found->second >= rows.size() || previousOf[found->second] != none) {
                    throw duplicates();
                } else {
                    previousOf[found->second] = index;
                }
            }
        }

        // placeOf[index]: the row current[index] keeps, or rows.size() + its unrowed identity.
        std::vector<std::size_t> placeOf(current.size());
        std::vector<bool> kept(rows.size(), false);
        for (std::size_t index = 0; index < current.size(); ++index) {
            std::string identity = storageIdentity(current[index]);
            const auto found = byIdentity.find(identity);
            if (found == byIdentity.end()) {
                placeOf[index] = addUnrowed(std::move(identity), true);
                continue;
            }
            const std::size_t place = found->second;
            if (place < rows.size() ? kept[place] : unrowed[place - rows.size()].current) throw duplicates();
            if (place < rows.size()) {
                kept[place] = true;
            } else {
                unrowed[place - rows.size()].current = true;
            }
            placeOf[index] = place;
        }

        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!kept[row]) context_.deleteRow(rows[row].rowID);
        }
        for (std::size_t index = 0; index < current.size(); ++index) {
            const auto& element = current[index];
            const auto position = static_cast<std::int64_t>(index);
            const std::size_t place = placeOf[index];
            if (place >= rows.size()) {
                context_.insert(StorageEntityRecord(area, std::move(unrowed[place - rows.size()].identity), position,
                                                    storageOccurredAt(element), json::encodeText(element)));
                continue;
            }
            const std::size_t before = held ? place : previousOf[place];
            if (before == none || !same(previous[before], element)) {
                context_.setPayload(rows[place].rowID, json::encodeText(element), storageOccurredAt(element));
            }
            if (rows[place].position != position) context_.setPosition(rows[place].rowID, position);
        }
        return true;
    }

    static LocalStore::StoreError duplicates() { return LocalStore::StoreError(LocalStore::StoreError::Case::duplicateSnapshots); }

    StoreContext& context_;
};

}  // namespace lorvane
