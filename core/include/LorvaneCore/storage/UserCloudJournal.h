// This device's replica of the synchronised data, with the device's identifier as the writer of
// revisions and the iCloud account the replica belongs to. Local changes enter it by capture,
// remote replicas by apply; every operation that fails leaves the journal as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/ListOrderKeys.h"
#include "LorvaneCore/storage/UserCloudCaptureKeys.h"
#include "LorvaneCore/storage/UserCloudReplica.h"

namespace lorvane {

// Of the items a merge changed, the record the journal held before it (none for an item it did not
// hold): what a window made before the merge showed of them.
using ShownRecords = std::unordered_map<UserCloudIdentity, std::optional<UserCloudRecord>>;

struct UserCloudJournal {
    // The listening sessions a replica keeps; older ones become deletion records.
    static constexpr std::size_t historyLimit = 10'000;

    // No account and an empty replica.
    explicit UserCloudJournal(UUID deviceID) : deviceID(deviceID) {}

    UserCloudReplica replica;
    // Set once when the journal is made.
    UUID deviceID;
    // Absent until the first binding.
    std::optional<std::string> accountID;
    // Set on a journal rebuilt from the saved data (rebuiltFrom) until it first merges a remote
    // replica: that merge lifts what this device recorded since the rebuild above every record
    // the remote holds.
    bool rebuilt = false;
    // The identifier this journal wrote under before it learnt it was a copy (see apply), absent
    // until then. Every record it writes since names it: a copy still writing under that
    // identifier, or the data folder put back from the same backup again, learns from any of them
    // that it is a copy too.
    std::optional<UUID> formerDeviceID;
    // What a merge took in as this device's changes and no upload has yet brought to the sync
    // folder (see apply): kept with the journal, so that a quit, a failed pass or an absent folder
    // leaves them this device's changes until an upload takes them. Written only while it holds
    // any.
    std::unordered_set<UserCloudIdentity> notUploaded;
    // notUploaded in replica order, as the journal's text lists it.
    std::vector<UserCloudIdentity> notUploadedInOrder() const;

    // The least step between the time of a change and the times of the record it was made over.
    static constexpr double changeTimeStep = UserCloudTime::step;
    // The time a change made at `at` over `base` (the record of its item this journal holds, if
    // any) carries: `at`, or just after every time `base` carries when the clock stands at or
    // before them, so that a change is later than what its machine showed of the item whatever
    // either machine's clock says; with the clock reading beside it (UserCloudTime::after).
    // Nothing without `at`.
    static std::optional<UserCloudTime> timeOver(std::optional<Date> at, const UserCloudRecord* base);
    // The records of `before` that `after` holds otherwise or not at all, and none for those only
    // `after` holds: what a merge from `before` to `after` replaced.
    static ShownRecords recordsReplaced(const UserCloudReplica& before, const UserCloudReplica& after);

    // A journal for the saved data of a store whose journal was lost: every synchronised item of
    // `saved` recorded as a first capture records it (playlists and pins at its spaced order
    // keys), but under the lowest revision, counter 0, of the new device `deviceID`, and marked
    // rebuilt. What the cloud holds of an item then wins over what the rebuild recorded of it,
    // and the first merge lifts the changes recorded after the rebuild above the cloud's records,
    // those this machine wrote before its journal was lost among them.
    static UserCloudJournal rebuiltFrom(const UserSnapshot& saved, UUID deviceID);

    // Ties the journal to an account; another account than the one held fails with accountChanged.
    void bind(const std::string& account);

    // How counters are given out (see capture). A change of an item's value or existence takes a
    // counter in the block above the highest held, at this device's own room in it: counterRoom
    // times the first two bytes of its identifier. A record that only gives an item a new place
    // stays in the room of the record it was made on: a drag by hand takes the next multiple of
    // placeLevel above that record's counter; a new key given only to make room for another item
    // keeps that record's counter and slot, one new key for room above it (see
    // UserCloudRevision), and so stays below what a drag of the same or an older record takes.
    // Records of older versions gave a new key for room the counter one above instead; they read
    // and rank as they were written.
    static constexpr std::uint64_t counterRoom = std::uint64_t{1} << 16;
    static constexpr std::uint64_t counterBlock = counterRoom << 16;
    static constexpr std::uint64_t placeLevel = 16;

    // The revision, under `device`, of a new place made on a record of revision `held`: by hand or
    // only to make room (see above). Absent when a drag would reach the next room: the room is
    // full, and the new place is then recorded as a change is.
    static std::optional<UserCloudRevision> placeRevisionAbove(const UserCloudRevision& held, bool byHand, UUID device);
    // Whether a record of revision `revision` only gave its item a new place, by hand or for room.
    static bool isPlace(const UserCloudRevision& revision) { return revision.counter % counterRoom != 0 || revision.roomKeys != 0; }
    // Whether it was a drag by hand.
    static bool isDrag(const UserCloudRevision& revision) {
        return revision.roomKeys == 0 && revision.counter % counterRoom != 0 && revision.counter % placeLevel == 0;
    }

    // Records every synchronised item that was added, changed, moved or deleted from `previous`
    // to `current`: under one new revision, in the block above the highest held, except an item
    // that only took a new place, whose record stands one above the record held of it, in that
    // record's room. `moved` names the playlists and pins the user moved by hand (a HandMove's);
    // no other item that kept its value is taken for moved. Nothing changed: nothing recorded and
    // no counter used. Answers where the records it wrote now stand, in replica order, so that a
    // writer of the journal's text can rewrite just those. `at`, the time the caller gives for the
    // change, is what the records carry as the time of what they changed (UserCloudRecord::changedAt
    // and placedAt), each no earlier than just after the record it was made over (timeOver);
    // without it they carry none. The record it was made over is the one held, or for an item in
    // `shown` the one there: a change made while a merge was out was made over what the window
    // showed, not over what that merge brought in.
    std::vector<UserCloudReplica::Placement> capture(const UserSnapshot& previous, const UserSnapshot& current,
                                                     const MovedItems& moved = {}, std::optional<Date> at = std::nullopt);
    // The same, reading the long lists' identities from `kept` when it holds those of `previous`
    // (else from `previous` whole) and leaving there those of `current` once the capture is made.
    std::vector<UserCloudReplica::Placement> capture(const UserSnapshot& previous, const UserSnapshot& current,
                                                     UserCloudCaptureKeys& kept, const MovedItems& moved = {},
                                                     std::optional<Date> at = std::nullopt, const ShownRecords* shown = nullptr);

    // Merges a remote replica into this one and trims the history, all or nothing. A rebuilt
    // journal first lifts what this device recorded after the rebuild above every record `remote`
    // holds (see liftAfterRebuild), and is rebuilt no more.
    // Before all that, a journal given `makeDeviceID` that finds in `remote` a record under its own
    // device it did not write (one it holds no record of, an older one, or the same revision with
    // other contents: another copy of this journal wrote it, from a copied or restored data
    // folder), or a record naming its device as the one a copy left, becomes a device of its own:
    // it takes makeDeviceID() as its identifier and moves to it its records that `remote` does
    // not hold as they are, raising those it recorded since its last merge (see becomeDevice).
    // Without `makeDeviceID` it keeps its identifier, and the merge settles rival records of one
    // revision. Every merge ends what was recorded since the last one (UserCloudRecord::unsynced).
    // What was recorded since the last merge was seen by no other machine, so the counters cannot
    // tell whether the remote's other record of its item was made before or after it: where both
    // carry the times of their changes, those decide (see settledByTime), on a copy as anywhere.
    // So does what an earlier merge took in that no upload has yet brought to `remote`
    // (`notUploaded`): a save refused by a rival's makes no change that save held older than the
    // rival's. Keeps in `notUploaded`, and returns, the identities so taken, this merge's among
    // them, for the next merge until an upload of them succeeds (the uploader then empties it).
    std::unordered_set<UserCloudIdentity> apply(const UserCloudReplica& remote, const std::function<UUID()>& makeDeviceID = {});

    // Turns the listening sessions beyond the newest historyLimit into deletion records under one
    // new revision.
    void trimHistory();

    // The journal's JSON text (json::encodeText), put together from the texts each value keeps
    // of itself; the store writes the whole journal on every save.
    std::string jsonText() const;
    // One record's JSON text as jsonText writes it inside the records array.
    static void appendRecordJsonText(std::string& text, const UserCloudRecord& record);
    // The same text, leaving the value's own text unmade (Coding<UserCloudRecord>::encodeAfresh).
    static void appendRecordJsonTextAfresh(std::string& text, const UserCloudRecord& record);

    bool operator==(const UserCloudJournal&) const = default;

private:
    // Whether `remote` holds a record under this journal's device that this journal did not write.
    bool meetsOwnDeviceElsewhere(const UserCloudReplica& remote) const;
    // Takes `device` as this journal's and moves to it the records of the old one that `remote`
    // does not hold as they are, so they no longer share a revision with what the other copy
    // wrote. Those recorded since the last merge (`unsynced`) whose item `remote` holds otherwise
    // rank above the record it holds: a change or deletion takes this device's counter in the block
    // above every counter either side holds, a drag is made again on the remote's record (as a
    // change when that record is a deletion or its room is full); a new key for room keeps its
    // rank. The others keep their counters and their rank against every other record.
    void becomeDevice(UUID device, const UserCloudReplica& remote, const std::unordered_set<UserCloudIdentity>& unsynced);
    // Of `record`, recorded here since the last merge, and `held`, another write of its item that
    // `remote` holds, what the user made last, by the times they carry: the record whose value (or
    // deletion) changed last, or of one change of the value the one placed last. With `apart` (a
    // copy's records), the value and, for playlists and pins, the place are settled apart: the
    // value changed last at the place given last, and a change or drag made after the item's
    // deletion brings it back as its machine showed it; without, a change made without seeing the
    // drags of the other side wins over them whole, as the counters rank it. Answers the record to
    // keep in its place before the merge, ranked so that the merge keeps it: `held` itself when it
    // is the later; `record` as it is when it already outranks `held`, else above every counter
    // of both sides (`highest`); a later place alone made again on `held` as a drag is. Nothing
    // when either lacks the times (an older version's record) or they are equal.
    std::optional<UserCloudRecord> settledByTime(const UserCloudRecord& record, const UserCloudRecord& held,
                                                 std::uint64_t highest, bool apart) const;
    // settledByTime, not apart, for each record recorded since the last merge (`unsynced`) whose
    // item `remote` holds in another write.
    void settleUnsynced(const UserCloudReplica& remote, const std::unordered_set<UserCloudIdentity>& unsynced);

    // One above the highest counter of all records, or clockExhausted.
    UserCloudRevision nextRevision() const;
    // The lift of a rebuilt journal's later records above `remote`'s (see apply): a change made
    // after the rebuild is raised by whole blocks above `remote`'s highest counter; a new place
    // given to an item the rebuild recorded is made again on `remote`'s record of that item, with
    // its value, as a drag (or a new key for room) made on it, and gives way to a deletion there;
    // of an item `remote` lacks it is raised as a change is. clockExhausted when a counter would
    // pass the largest.
    void liftAfterRebuild(const UserCloudReplica& remote);
    // This device's counter in the block above the highest counter of all records, or
    // clockExhausted.
    UserCloudRevision nextChangeRevision() const;
    // This device's counter in the block above `highest`, or clockExhausted.
    UserCloudRevision changeRevisionAbove(std::uint64_t highest) const;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::UserCloudJournal> {
    static UserCloudJournal decode(const Json& value);
    // Reads the members whether they come from a whole tree or from a streamed text.
    static UserCloudJournal decodeMembers(const Members& members);
    // Decodes the replica's records one by one.
    static UserCloudJournal decodeText(std::string_view text);
    static void encode(Writer& out, const UserCloudJournal& value);
};
