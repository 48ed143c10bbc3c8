// What the user reads when a sync pass stops on the transport: its own cause, not the connection's.
#include "Lorvane/storage/UserCloudGatewayError.h"

namespace lorvane {

std::string UserCloudGatewayError::description() const {
    switch (case_) {
    case Case::conflict: return "Another computer kept changing the sync folder during the sync. Try folder sync again.";
    case Case::invalidPayload:
        return "The data in the sync folder is damaged and cannot be read. Your data remains on this computer.";
    case Case::unavailable: return "The sync folder is not available right now.";
    }
    return "Sync stopped.";
}

}  // namespace lorvane
