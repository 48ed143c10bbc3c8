// The web API root and the comparison of addresses against it.
#include "LorvaneCore/access/MusicAPIOrigin.h"

#include "LorvaneCore/foundation/URLOrigin.h"

namespace lorvane {

URL MusicAPIOrigin::productionRootURL() {
    return *URL::make(productionRoot);
}

bool MusicAPIOrigin::contains(const URL& root, const URL& url) {
    return URLOrigin::same(root, url);
}

}  // namespace lorvane
