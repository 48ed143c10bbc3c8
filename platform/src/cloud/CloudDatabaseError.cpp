// The texts of the record store's errors.
#include "Platform/cloud/CloudDatabaseError.h"

namespace lorvane::platform {

std::string CloudDatabaseError::description() const {
    switch (code_) {
    case Code::notAuthenticated: return "No iCloud account is available.";
    case Code::unknownItem: return "The record was not found.";
    case Code::serverRecordChanged: return "The record was changed by another device.";
    case Code::internalError:
    case Code::assetFileNotFound: break;
    }
    return "The iCloud data could not be read.";
}

}  // namespace lorvane::platform
