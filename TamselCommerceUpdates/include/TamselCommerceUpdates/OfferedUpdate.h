// OfferedUpdate: what the update checker offers: the published version's text as the feed gave
// it, and the address the offer's download action opens.
#pragma once

#include <string>

#include "LorvaneCore/foundation/URL.h"

namespace tamsel {

struct OfferedUpdate {
    std::string version;
    lorvane::URL download;

    friend bool operator==(const OfferedUpdate&, const OfferedUpdate&) = default;
};

}  // namespace tamsel
