// The origin rule of URLs: which addresses are on the same scheme, host and port.
#pragma once

#include <optional>

#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct URLOrigin {
    URLOrigin() = delete;

    // The port a request to url goes to: its own, else the scheme's default (443 for "https",
    // 80 for "http"), else nothing.
    static std::optional<int> effectivePort(const URL& url);

    // True when both have a host and their schemes and hosts are equal without regard to case
    // (as URLs compare them) and their effective ports are equal.
    static bool same(const URL& a, const URL& b);
};

}  // namespace lorvane
