// PreferenceRecord: one synced preference as stored under its key on both sides, with a revision
// and the writer that made it, so that two machines changing it apart end on the same record.
// Platform-free: no storage, no threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamsel {

struct PreferenceRecord {
    static constexpr std::size_t maximumWriterBytes = 128;
    static constexpr std::size_t maximumPayloadBytes = 32768;

    // Version 1; validity is not tested here.
    PreferenceRecord(std::uint64_t revision, std::string writer, std::optional<std::string> payload)
        : revision(revision), writer(std::move(writer)), payload(std::move(payload)) {}

    std::int64_t version = 1;
    std::uint64_t revision;
    std::string writer;
    // The JSON bytes of the value; absent for a removed preference (a tombstone).
    std::optional<std::string> payload;

    // Writers compare under canonical equivalence; payloads byte for byte.
    bool operator==(const PreferenceRecord& other) const;

    // Compact JSON: "version", "revision", "writer", and "payload" as Base64 unless absent.
    std::string encoded() const;
    // Any key order, extra keys ignored, a missing or null payload is a tombstone; a missing key
    // or a value of the wrong type (a negative or fractional revision) gives none.
    static std::optional<PreferenceRecord> decoded(const std::string& bytes);
};

// Version 1, revision above 0, writer of 1 to 128 UTF-8 bytes, payload absent or at most 32768 bytes.
bool isValidPreferenceRecord(const PreferenceRecord& record);

// The winner of two records, the same whichever is the receiver: the higher revision, then the
// greater writer, then a tombstone, then the greater payload; `receiver` when they are equal.
PreferenceRecord resolvePreferenceRecords(const PreferenceRecord& receiver, const PreferenceRecord& other);

}  // namespace tamsel
