// CloudDatabase: the private record database kept in the cloud folder, one folder per record
// holding "record.json" and its asset files. Saves succeed only over an unchanged stored record.
//
// The lock that guards a save is a lock file, which holds between programs on one machine only.
// Two machines saving within one sync window of the file-sync tool both succeed here; the tool
// then keeps one record and a conflict copy, and the revision merge of the next sync on each
// machine brings both sides together again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Platform/cloud/CloudRecord.h"

namespace lorvane::platform {

class CloudDatabase {
public:
    static constexpr std::string_view recordFileName = "record.json";
    // record.json holds names and a few plain fields; its assets carry the bulk.
    static constexpr std::uintmax_t maximumRecordFileBytes = 1024 * 1024;

    // `folder` is "<cloud folder>/CloudKit/<container identifier>".
    explicit CloudDatabase(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static std::filesystem::path containerFolder(const std::filesystem::path& cloudFolder,
                                                 const std::string& containerIdentifier);

    const std::filesystem::path& folder() const { return folder_; }

    // The stored record, its assets pointing at the stored files. No record: CloudDatabaseError
    // unknownItem; a record file that is not one: internalError; a missing asset: assetFileNotFound.
    // Nothing found is changed or removed.
    CloudRecord fetch(const std::string& recordName) const;

    // Saves only when the stored change tag equals the record's (both absent for a new record);
    // otherwise fails with serverRecordChanged carrying the stored record. The assets are copied
    // in first and record.json replaced last, so a reader sees the old record or the new one
    // whole. Returns the stored record with its new change tag.
    //
    // The asset files of the record replaced stay until the next save: a reader in another
    // program that has just read the old record still finds them. Only the files of the record
    // before that are removed; the new record.json names them under "previousAssets" for that.
    CloudRecord save(const CloudRecord& record);

private:
    struct Stored {
        CloudRecord record;
        // Asset field -> file name of the record this one replaced, still on disk.
        std::map<std::string, std::string> previousAssets;
    };

    std::filesystem::path recordFolder(const std::string& recordName) const;
    std::optional<Stored> read(const std::string& recordName) const;

    std::filesystem::path folder_;
};

}  // namespace lorvane::platform
