// One synchronised item as a revisioned record: which item, who wrote it when, its place in its
// list, and the item itself or nothing when it was deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"
#include "LorvaneCore/storage/UserCloudRevision.h"
#include "LorvaneCore/storage/UserCloudTime.h"
#include "LorvaneCore/storage/UserCloudValue.h"

namespace lorvane {

struct UserCloudRecord {
    UserCloudRecord() = default;
    UserCloudRecord(UserCloudIdentity identity, UserCloudRevision revision, std::int64_t position,
                    std::optional<UserCloudValue> value)
        : identity(std::move(identity)), revision(revision), position(position), value(std::move(value)) {}

    UserCloudIdentity identity;
    UserCloudRevision revision;
    // The item's index in its list when recorded, for playlists and pins; 0 for the other kinds.
    std::int64_t position = 0;
    // Absent for a deletion record; deletions are kept so they win over older copies elsewhere.
    std::optional<UserCloudValue> value;
    // Set on what this device recorded since it last merged a remote replica, in its own journal
    // only: a merge clears it, so no replica sent to the sync folder carries it. A copy of the data
    // folder that learns it is a copy ranks these records above what the device it leaves wrote.
    bool unsynced = false;
    // On a record a copy of a data folder moved to its own identifier when it learnt it was a copy:
    // the identifier it left. Another copy still writing under that identifier, or the same folder
    // put back from a backup again, learns from it that it is a copy too.
    std::optional<UUID> formerDeviceID;
    // When the user made what the record carries, by the clock of the machine that recorded it:
    // the change of the item's value or existence (`changedAt`), and, for playlists and pins, the
    // place the user gave it by adding or dragging it (`placedAt`). A drag, a new key for room and
    // a change keep from the record they were made on the time of what they did not change.
    // Absent on what older versions recorded, and dropped by them when they write a record back:
    // only where both rival records carry them do they decide (UserCloudJournal::apply).
    std::optional<Date> changedAt;
    std::optional<Date> placedAt;
    // Beside each, where it is not the machine's clock reading (the change was made over a record
    // whose time stood at or after that clock): the reading, and where it differs from the time,
    // the time the change is ordered at among such changes (see UserCloudTime). The previous
    // version reads neither and drops both when it writes a record back.
    std::optional<Date> changedClock;
    std::optional<Date> changedOver;
    std::optional<Date> placedClock;
    std::optional<Date> placedOver;

    // The times as one value each, absent where the record carries none.
    std::optional<UserCloudTime> changeTime() const { return timeOf(changedAt, changedClock, changedOver); }
    std::optional<UserCloudTime> placeTime() const { return timeOf(placedAt, placedClock, placedOver); }
    void setChangeTime(const std::optional<UserCloudTime>& time) { setTime(time, changedAt, changedClock, changedOver); }
    void setPlaceTime(const std::optional<UserCloudTime>& time) { setTime(time, placedAt, placedClock, placedOver); }

    // Every record this device writes is made here: a value must carry the record's identity,
    // else UserCloudError mismatchedIdentity. Records received or merged are taken as they are.
    static UserCloudRecord checked(UserCloudIdentity identity, UserCloudRevision revision, std::int64_t position,
                                   std::optional<UserCloudValue> value);

    bool operator==(const UserCloudRecord&) const = default;
    // The same write, whether or not either side still waits for its first merge, and whether or
    // not an older version wrote it back without the fields it does not read: the same item, counter
    // and writer, place and value. (An older version reads a new key for room at the counter and
    // writer it carries, and drops the former identifier and the times.)
    bool sameWriteAs(const UserCloudRecord& other) const {
        return identity == other.identity && revision.counter == other.revision.counter &&
               revision.deviceID == other.revision.deviceID && position == other.position && value == other.value;
    }
    // How many of the fields older versions drop this record carries: of two copies of one write,
    // the one that carries more is kept.
    int addedFields() const {
        return (revision.roomKeys != 0) + formerDeviceID.has_value() + changedAt.has_value() + placedAt.has_value() +
               changedClock.has_value() + changedOver.has_value() + placedClock.has_value() + placedOver.has_value();
    }

private:
    static std::optional<UserCloudTime> timeOf(const std::optional<Date>& at, const std::optional<Date>& clock,
                                               const std::optional<Date>& over) {
        if (!at) return std::nullopt;
        return UserCloudTime{*at, clock, over};
    }
    static void setTime(const std::optional<UserCloudTime>& time, std::optional<Date>& at, std::optional<Date>& clock,
                        std::optional<Date>& over) {
        at = time ? std::optional(time->at) : std::nullopt;
        clock = time ? time->clock : std::nullopt;
        over = time ? time->over : std::nullopt;
    }
};

// The items in the order of their records' positions: an item without a record goes after all
// that have one (as if at the largest position); equal positions keep the given order. Deletion
// records count too.
std::vector<TrackPreference> orderedByRecordPosition(std::vector<TrackPreference> items,
                                                     const std::vector<UserCloudRecord>& records);
std::vector<LocalPlaylist> orderedByRecordPosition(std::vector<LocalPlaylist> items,
                                                   const std::vector<UserCloudRecord>& records);
std::vector<PinnedResource> orderedByRecordPosition(std::vector<PinnedResource> items,
                                                    const std::vector<UserCloudRecord>& records);

}  // namespace lorvane

template <>
struct std::hash<lorvane::UserCloudRecord> {
    std::size_t operator()(const lorvane::UserCloudRecord& record) const noexcept;
};

// Read as written, without checks: the replica that holds the record checks it.
template <>
struct lorvane::json::Coding<lorvane::UserCloudRecord> {
    static UserCloudRecord decode(const Json& value);
    static void encode(Writer& out, const UserCloudRecord& value);
    // The same text with the value encoded here and its text not kept: for a look over every
    // record once, which would otherwise leave a second copy of the whole journal in its values.
    static void encodeAfresh(Writer& out, const UserCloudRecord& value);
};
