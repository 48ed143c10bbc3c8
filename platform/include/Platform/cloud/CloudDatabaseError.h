// The errors of the folder-backed record store, under the codes the sync code tells apart.
#pragma once

#include <memory>
#include <string>

#include "LorvaneCore/foundation/Error.h"

namespace lorvane::platform {

struct CloudRecord;

class CloudDatabaseError final : public Error {
public:
    enum class Code {
        internalError = 1,          // a record file that cannot be read as one
        notAuthenticated = 9,       // no usable account folder
        unknownItem = 11,           // no such record
        serverRecordChanged = 14,   // the stored change tag is not the one the save was based on
        assetFileNotFound = 16,     // the record names an asset file that is not there
    };

    explicit CloudDatabaseError(Code code, std::shared_ptr<const CloudRecord> serverRecord = nullptr)
        : code_(code), serverRecord_(std::move(serverRecord)) {}

    Code errorCode() const { return code_; }
    // For serverRecordChanged: the record as stored now (absent when there is none).
    const std::shared_ptr<const CloudRecord>& serverRecord() const { return serverRecord_; }

    std::string description() const override;
    // The record store mirrors the platform's cloud error codes.
    std::string domain() const override { return "CKErrorDomain"; }
    int code() const override { return static_cast<int>(code_); }

private:
    Code code_;
    std::shared_ptr<const CloudRecord> serverRecord_;
};

}  // namespace lorvane::platform
