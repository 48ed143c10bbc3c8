// Reading an error's family from its own domain: the one place that looks at a thrown error's type.
#include "LorvaneCore/access/ClassifiedError.h"

#include <string_view>

#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

// The family whose domain the error gives, when the error is of that family's own type: a domain
// several types share (the platform coders') never lends one type's view to another.
template <class Family>
ClassifiedError::Family viewOf(const Error& error) {
    if (const auto* typed = dynamic_cast<const Family*>(&error)) return typed;
    return std::monostate{};
}

template <class Family, class... Others>
ClassifiedError::Family familyOf(const Error& error, std::string_view domain) {
    if (domain == Family::errorDomain) return viewOf<Family>(error);
    if constexpr (sizeof...(Others) > 0) {
        return familyOf<Others...>(error, domain);
    } else {
        return std::monostate{};
    }
}

}  // namespace

ClassifiedError::ClassifiedError(const std::exception& thrown) : error_(dynamic_cast<const Error*>(&thrown)) {
    if (!error_) return;
    family_ = familyOf<URLError, MusicTokenRequestError, CatalogError, LibraryGatewayHTTPError, MusicDataRequestError,
                       json::DecodingError>(*error_, error_->domain());
}

std::string ClassifiedError::description() const { return error_ ? error_->description() : std::string(); }

}  // namespace lorvane
