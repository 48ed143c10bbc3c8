// Brings the rows of one area in line with a changed list: deletes the rows of items that are
// gone, re-encodes items that changed, moves positions and inserts rows for new items. Changes
// stay pending in the context; the store commits or discards them for the whole save. A change
// that leaves every other item where it was (a like, a rest, a new preference at the end) touches
// only its own rows.
#pragma once

#include <algorithm>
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
        using Element = typename List::value_type;
        // The very same items are unchanged without looking at them.
        if (previous.sharesItemsWith(current)) return false;
        const Window window = changedWindow(previous, current, same);
        if (window.unchanged) return false;
        if (rowsHoldPrevious && writeInPlace(area, previous, current, window, same)) return true;
        if (rowsHoldPrevious && writeOverHeldRows(area, previous, current, same)) return true;

        std::unordered_map<std::string, const Element*> previousByIdentity;
        previousByIdentity.reserve(previous.size());
        for (const auto& element : previous) {
            if (!previousByIdentity.emplace(storageIdentity(element), &element).second) throw duplicates();
        }

        std::vector<std::string> identities;
        identities.reserve(current.size());
        std::unordered_set<std::string> currentIdentities;
        currentIdentities.reserve(current.size());
        for (const auto& element : current) {
            identities.push_back(storageIdentity(element));
            if (!currentIdentities.insert(identities.back()).second) throw duplicates();
        }

        const auto rows = context_.fetchRowPlaces(area);
        std::unordered_map<std::string, const StoreContext::RowPlace*> rowsByIdentity;
        rowsByIdentity.reserve(rows.size());
        for (const auto& row : rows) {
            if (!rowsByIdentity.emplace(row.identity, &row).second) throw duplicates();
        }

        for (const auto& row : rows) {
            if (!currentIdentities.contains(row.identity)) context_.deleteRow(row.rowID);
        }

        for (std::size_t index = 0; index < current.size(); ++index) {
            const Element& element = current[index];
            const auto position = static_cast<std::int64_t>(index);
            const auto row = rowsByIdentity.find(identities[index]);
            if (row == rowsByIdentity.end()) {
                context_.insert(StorageEntityRecord(area, identities[index], position, storageOccurredAt(element),
                                                    json::encodeText(element)));
                continue;
            }
            const auto before = previousByIdentity.find(identities[index]);
            if (before == previousByIdentity.end() || !same(*before->second, element)) {
                context_.setPayload(row->second->rowID, json::encodeText(element), storageOccurredAt(element));
            }
            if (row->second->position != position) context_.setPosition(row->second->rowID, position);
        }
        return true;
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

    // Any other change over rows that hold `previous`, the row at position k holding previous[k]:
    // the rows' own identities key the match, so no identity of a previous item is made again and
    // no second map of them is built. A listening session put at the head of a full history
    // comes here on every play. False, with nothing written, when the rows are not laid out so.
    template <class List, class Same>
    bool writeOverHeldRows(StorageArea area, const List& previous, const List& current, Same& same) {
        const auto rows = context_.fetchRowPlaces(area);
        if (rows.size() != previous.size()) return false;
        std::unordered_map<std::string_view, std::size_t> rowByIdentity;
        rowByIdentity.reserve(rows.size());
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].position != static_cast<std::int64_t>(index)) return false;
            if (!rowByIdentity.emplace(rows[index].identity, index).second) throw duplicates();
        }

        // Every repeat is found before the first row is touched.
        constexpr std::size_t newItem = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> rowOf(current.size(), newItem);
        std::vector<bool> kept(rows.size(), false);
        std::vector<std::string> added;
        std::unordered_set<std::string> addedIdentities;
        for (std::size_t index = 0; index < current.size(); ++index) {
            std::string identity = storageIdentity(current[index]);
            const auto row = rowByIdentity.find(identity);
            if (row == rowByIdentity.end()) {
                if (!addedIdentities.insert(identity).second) throw duplicates();
                added.push_back(std::move(identity));
                continue;
            }
            if (kept[row->second]) throw duplicates();
            kept[row->second] = true;
            rowOf[index] = row->second;
        }

        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!kept[row]) context_.deleteRow(rows[row].rowID);
        }
        auto identity = added.begin();
        for (std::size_t index = 0; index < current.size(); ++index) {
            const auto& element = current[index];
            const auto position = static_cast<std::int64_t>(index);
            const std::size_t row = rowOf[index];
            if (row == newItem) {
                context_.insert(StorageEntityRecord(area, std::move(*identity++), position, storageOccurredAt(element),
                                                    json::encodeText(element)));
                continue;
            }
            if (!same(previous[row], element)) {
                context_.setPayload(rows[row].rowID, json::encodeText(element), storageOccurredAt(element));
            }
            if (row != index) context_.setPosition(rows[row].rowID, position);
        }
        return true;
    }

    static LocalStore::StoreError duplicates() { return LocalStore::StoreError(LocalStore::StoreError::Case::duplicateSnapshots); }

    StoreContext& context_;
};

}  // namespace lorvane
