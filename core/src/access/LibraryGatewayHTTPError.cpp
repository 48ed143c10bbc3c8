// Classifying any thrown error into a web API refusal.
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"

#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

// Turns a thrown error into a LibraryGatewayHTTPError where it stands for a web API refusal, and
// into nothing otherwise. The overloads for an exception and for an exception pointer lead to the
// ClassifiedError one, which holds the rules: a refusal is returned as it is, a decoding failure
// becomes the unreadable refusal, and a request error passes on its status and parsed retry-after
// value.
std::optional<LibraryGatewayHTTPError> LibraryGatewayHTTPError::from(const std::exception& error) {
    return from(ClassifiedError(error));
}

std::optional<LibraryGatewayHTTPError> LibraryGatewayHTTPError::from(const ClassifiedError& error) {
    if (const auto* refusal = error.as<LibraryGatewayHTTPError>()) return *refusal;
    if (error.as<json::DecodingError>()) return unreadable();
    if (const auto* request = error.as<MusicDataRequestError>()) {
        const auto& header = request->retryAfter();
        const auto seconds =
            ImportPacing::retryAfterSeconds(header ? std::optional<std::string_view>(*header) : std::nullopt);
        return LibraryGatewayHTTPError(request->status(), seconds, false);
    }
    return std::nullopt;
}

std::optional<LibraryGatewayHTTPError> LibraryGatewayHTTPError::from(const std::exception_ptr& error) {
    // std::rethrow_exception needs a non-null pointer, so null is answered before the try.
    if (error == nullptr) {
        return std::nullopt;
    }
    // The object behind an exception pointer can only be reached by rethrowing it; something not
    // derived from std::exception gives no refusal.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return from(thrown);
    } catch (...) {
        return std::nullopt;
    }
}

std::string LibraryGatewayHTTPError::description() const {
    return "Apple Music could not answer this request.";
}

}  // namespace lorvane
