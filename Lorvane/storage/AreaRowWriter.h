// Brings the rows of one area in line with a changed list: deletes the rows of items that are
// gone, re-encodes items that changed, moves positions and inserts rows for new items. Changes
// stay pending in the context; the store commits or discards them for the whole save.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/StorageAreaElements.h"
#include "Lorvane/storage/StoreContext.h"

namespace lorvane {

class AreaRowWriter {
public:
    explicit AreaRowWriter(StoreContext& context) : context_(context) {}

    // Repeated identities in either list or among the area's rows fail with duplicateSnapshots
    // before any row is touched. False for an unchanged list, which touches nothing.
    template <class Element>
    bool write(StorageArea area, const std::vector<Element>& previous, const std::vector<Element>& current) {
        // An unchanged list costs one comparison and no database access.
        if (previous == current) return false;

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
            if (before == previousByIdentity.end() || !(*before->second == element)) {
                context_.setPayload(row->second->rowID, json::encodeText(element), storageOccurredAt(element));
            }
            if (row->second->position != position) context_.setPosition(row->second->rowID, position);
        }
        return true;
    }

private:
    static LocalStore::StoreError duplicates() { return LocalStore::StoreError(LocalStore::StoreError::Case::duplicateSnapshots); }

    StoreContext& context_;
};

}  // namespace lorvane
