// The synchronised half of the user's data as records: checked when built or read, at most one
// record per identity, and always in replica order (by the identity's sorted-key JSON text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/UserCloudRecord.h"
#include "LorvaneCore/storage/UserCloudRevision.h"

namespace lorvane {

class UserCloudReplica {
public:
    // Every replica this system builds has this version; version 1 (without discovery choices)
    // is still read.
    static constexpr std::int64_t currentSchemaVersion = 2;
    // The first schema, from before discovery choices were synced.
    static constexpr std::int64_t schemaWithoutDiscoveryChoices = 1;

    // An empty replica of the current version.
    UserCloudReplica() = default;

    // Checks, in order: the version is 1 or 2 (else unsupportedSchema); then record by record, the
    // first failure deciding: a discovery choice in version 1 or an invalid choice
    // (mismatchedIdentity), an identity seen before (duplicateIdentity), a value whose identity is
    // not the record's (mismatchedIdentity). Then puts the records in replica order.
    UserCloudReplica(std::int64_t schemaVersion, std::vector<UserCloudRecord> records);

    // One record per synchronised item, all with `revision`: preferences, playlists, pins, history
    // and discovery choices, as a version 2 replica. Playlists and pins get their index as
    // position, the other kinds 0. The library parts never become records.
    static UserCloudReplica fromSnapshot(const UserSnapshot& snapshot, const UserCloudRevision& revision);

    // The local records with the remote ones merged in, identity by identity: of two copies of one
    // write the fuller (fullerCopy); else the newer revision wins; of two records of one revision
    // that differ, the one sameRevisionOutranks picks.
    // Symmetric, so both devices end with the same records. Always version 2.
    static UserCloudReplica merge(const std::vector<UserCloudRecord>& remote, const std::vector<UserCloudRecord>& local);

    // Whether `a` wins over `b`, a record of the same identity and revision: only when they differ,
    // and then by their contents alone (the greater JSON text), so the same on every machine.
    static bool sameRevisionOutranks(const UserCloudRecord& a, const UserCloudRecord& b);
    // Of two copies of one write (UserCloudRecord::sameWriteAs), whether `a` is kept over `b`: the
    // one carrying more of the fields older versions drop, else the greater text.
    static bool fullerCopy(const UserCloudRecord& a, const UserCloudRecord& b);

    std::int64_t schemaVersion() const { return schemaVersion_; }
    const std::vector<UserCloudRecord>& records() const { return records_; }

    bool operator==(const UserCloudReplica&) const = default;

    // Where a change went: its index among the records afterwards, and whether it is new (else it
    // took the place of the record of its identity).
    struct Placement {
        std::size_t index;
        bool added;

        bool operator==(const Placement&) const = default;
    };

private:
    friend struct UserCloudJournal;

    // Puts each change in place of the record of its identity, or adds it where the order puts it,
    // and makes this the current version; answers where the changes went, in replica order. The
    // changes carry distinct identities and pass every record check already (capture makes them
    // so). All or nothing: a few changes move records within the one vector, many rebuild it.
    std::vector<Placement> applyChanges(std::vector<UserCloudRecord> changes);

    std::int64_t schemaVersion_ = currentSchemaVersion;
    std::vector<UserCloudRecord> records_;
};

}  // namespace lorvane

// Reading goes through the checking constructor: a document that breaks a rule fails with its
// UserCloudError, and records come out in replica order whatever their order in the text.
template <>
struct lorvane::json::Coding<lorvane::UserCloudReplica> {
    static UserCloudReplica decode(const Json& value);
    // Reads the members whether they come from a whole tree or from a streamed text.
    static UserCloudReplica decodeMembers(const Members& members);
    // Decodes the records one by one.
    static UserCloudReplica decodeText(std::string_view text);
    static void encode(Writer& out, const UserCloudReplica& value);
};
