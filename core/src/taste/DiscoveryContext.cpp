// JSON form of a discovery context.
#include "LorvaneCore/taste/DiscoveryContext.h"

namespace lorvane {

// Reads and writes a context as an object of three required strings; decode fills them by
// position, so a reordering of the struct's fields would swap values without a compile error.
DiscoveryContext json::Coding<DiscoveryContext>::decode(const Json& value) {
    return DiscoveryContext{json::required<std::string>(value, "account"),
                            json::required<std::string>(value, "storefront"),
                            json::required<std::string>(value, "language")};
}

void json::Coding<DiscoveryContext>::encode(Json& out, const DiscoveryContext& value) {
    out = Json::object();
    json::put(out, "account", value.account);
    json::put(out, "storefront", value.storefront);
    json::put(out, "language", value.language);
}

}  // namespace lorvane
