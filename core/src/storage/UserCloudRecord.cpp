// The checked record, ordering by record position, and the record's JSON object.
#include "LorvaneCore/storage/UserCloudRecord.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/storage/UserCloudError.h"

namespace lorvane {

// A value must carry the same identity as its record, or this throws; a deletion passes no value
// and skips the test. Only four fields are filled here, so a caller that needs the former device
// or the times sets them afterwards, as settledByTime does.
UserCloudRecord UserCloudRecord::checked(UserCloudIdentity identity, UserCloudRevision revision, std::int64_t position,
                                         std::optional<UserCloudValue> value) {
    if (value && value->identity() != identity) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
    return {std::move(identity), revision, position, std::move(value)};
}

namespace {

// Sorts pairs of position and index rather than the items, then moves each item once into its
// place. Items A, B, C with positions 2, none and 0 give the pairs (2,0), (max,1), (0,2), so the
// result is C, A, B.
template <class Item>
std::vector<Item> orderByPositions(std::vector<Item> items, const std::vector<UserCloudRecord>& records) {
    std::unordered_map<UserCloudIdentity, std::int64_t> positions;
    positions.reserve(records.size());
    // Should an identity occur twice, emplace keeps the position of its first record.
    for (const auto& record : records) positions.emplace(record.identity, record.position);

    std::vector<std::pair<std::int64_t, std::size_t>> order;
    order.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto found = positions.find(cloudIdentity(items[index]));
        // An item without a record sorts behind the positioned ones, and several such items keep
        // their given order among themselves.
        order.emplace_back(found == positions.end() ? std::numeric_limits<std::int64_t>::max() : found->second, index);
    }
    // Pairs compare position first, then index, which keeps equal positions in their given order.
    std::sort(order.begin(), order.end());

    std::vector<Item> ordered;
    ordered.reserve(items.size());
    for (const auto& [position, index] : order) ordered.push_back(std::move(items[index]));
    return ordered;
}

}  // namespace

// Records that fromSnapshot cuts from preferences all stand at position 0, so among those the
// given order decides.
std::vector<TrackPreference> orderedByRecordPosition(std::vector<TrackPreference> items,
                                                     const std::vector<UserCloudRecord>& records) {
    return orderByPositions(std::move(items), records);
}

std::vector<LocalPlaylist> orderedByRecordPosition(std::vector<LocalPlaylist> items,
                                                   const std::vector<UserCloudRecord>& records) {
    return orderByPositions(std::move(items), records);
}

std::vector<PinnedResource> orderedByRecordPosition(std::vector<PinnedResource> items,
                                                    const std::vector<UserCloudRecord>& records) {
    return orderByPositions(std::move(items), records);
}

}  // namespace lorvane

// The unsynced mark and the times stay out of the hash: records differing only there collide,
// which lookups tolerate. A field that equality ignores must not be added, since equal records
// need equal hashes.
std::size_t std::hash<lorvane::UserCloudRecord>::operator()(const lorvane::UserCloudRecord& record) const noexcept {
    return lorvane::Hasher()
        .combine(record.identity)
        .combine(record.revision)
        .combine(record.position)
        .combine(record.value)
        .combine(record.formerDeviceID)
        .finalize();
}

namespace lorvane::json {

// An absent value reads as a deletion. That a value matches its identity is not tested here but in
// the UserCloudReplica constructor, through checkRecord.
UserCloudRecord Coding<UserCloudRecord>::decode(const Json& value) {
    UserCloudRecord record{required<UserCloudIdentity>(value, "identity"), required<UserCloudRevision>(value, "revision"),
                           required<std::int64_t>(value, "position"), optional<UserCloudValue>(value, "value")};
    // The writer leaves the mark out when it is false, so a missing one has to read as false.
    record.unsynced = optional<bool>(value, "unsynced").value_or(false);
    record.formerDeviceID = optional<UUID>(value, "formerDeviceID");
    record.changedAt = optional<Date>(value, "changedAt");
    record.placedAt = optional<Date>(value, "placedAt");
    record.changedClock = optional<Date>(value, "changedClock");
    record.changedOver = optional<Date>(value, "changedOver");
    record.placedClock = optional<Date>(value, "placedClock");
    record.placedOver = optional<Date>(value, "placedOver");
    return record;
}

namespace {

// sameRevisionOutranks and fullerCopy compare encoded texts to choose between rival records. A
// change to the members written here can therefore change which record wins, and machines that
// write differently could keep different ones.
void encodeRecord(Writer& out, const UserCloudRecord& value, bool keptValueText) {
    ObjectScope object(out);
    put(out, "identity", value.identity);
    put(out, "revision", value.revision);
    put(out, "position", value.position);
    // Written only while set: a record that reached a merge reads as before everywhere.
    if (value.unsynced) put(out, "unsynced", true);
    putIfPresent(out, "formerDeviceID", value.formerDeviceID);
    putIfPresent(out, "changedAt", value.changedAt);
    putIfPresent(out, "placedAt", value.placedAt);
    // Only on a change made over a record whose time stood at or after the clock: most records
    // carry neither.
    putIfPresent(out, "changedClock", value.changedClock);
    putIfPresent(out, "changedOver", value.changedOver);
    putIfPresent(out, "placedClock", value.placedClock);
    putIfPresent(out, "placedOver", value.placedOver);
    // A deletion ends here without a value key, which decode turns back into an empty value.
    if (!value.value) return;
    out.key("value");
    if (keptValueText) {
        out.text(value.value->jsonText());
    } else {
        write(out, *value.value);
    }
}

}  // namespace

void Coding<UserCloudRecord>::encode(Writer& out, const UserCloudRecord& value) {
    // The text each value keeps of itself: the cloud folder's replica is written whole on every pass.
    encodeRecord(out, value, true);
}

void Coding<UserCloudRecord>::encodeAfresh(Writer& out, const UserCloudRecord& value) { encodeRecord(out, value, false); }

}  // namespace lorvane::json
