// What the user reads when sync stops on a journal or replica error: the cause, since trying
// again or checking the connection changes none of them.
#include "LorvaneCore/storage/UserCloudError.h"

namespace lorvane {

std::string UserCloudError::description() const {
    switch (case_) {
    case Case::unsupportedSchema:
        return "The sync folder holds data from a newer version of Lorvane. Update Lorvane on this computer to sync.";
    case Case::duplicateIdentity:
    case Case::mismatchedIdentity:
    case Case::conflictingRevision:
        return "The data in the sync folder is damaged and cannot be read. Your data remains on this computer.";
    case Case::clockExhausted:
        return "Lorvane cannot record more changes for sync on this computer. Your data remains on this computer.";
    case Case::accountChanged:
        return "Sync folder changed. Sync is paused to protect your data.";
    }
    return "Sync stopped.";
}

}  // namespace lorvane
