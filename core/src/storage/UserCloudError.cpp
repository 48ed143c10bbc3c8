// The journal's errors have no message: users see the application's generic text.
#include "LorvaneCore/storage/UserCloudError.h"

namespace lorvane {

std::string UserCloudError::description() const {
    return "This action could not be completed. Check your connection and try again.";
}

}  // namespace lorvane
