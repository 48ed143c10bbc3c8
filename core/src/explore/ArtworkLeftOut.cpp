// The rule of covers left out for a wait.
#include "LorvaneCore/explore/ArtworkLeftOut.h"

#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane::ArtworkLeftOut {

// Sorts a failure by its type: a traffic hold is a wait, a decoding error is not, and another
// exception counts only if it converts to a gateway refusal that is unreadable or has a retryable
// status.
bool isForWait(const std::exception_ptr& error) {
    try {
        // The pointer must not be null, since rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(error);
    } catch (const AppleTraffic::Holding&) {
        return true;
    } catch (const json::DecodingError&) {
        return false;
    } catch (const std::exception& other) {
        const auto refusal = LibraryGatewayHTTPError::from(other);
        return refusal && (refusal->isUnreadable() || ImportPacing::isRetryableStatus(refusal->status()));
    } catch (...) {
        return false;
    }
}

}  // namespace lorvane::ArtworkLeftOut
