// The generic text shown when a caller presents a transport failure as it is.
#include "Lorvane/storage/UserCloudGatewayError.h"

namespace lorvane {

std::string UserCloudGatewayError::description() const {
    return "This action could not be completed. Check your connection and try again.";
}

}  // namespace lorvane
