// Keeping, checking and bounding the laid-out captions.
#include "Lorvane/pages/ResourceCardCaptions.h"

namespace lorvane {

const ResourceCardCaption& ResourceCardCaptions::of(const MusicResource& resource, const QLocale& locale, int width) {
    if (width != width_ || locale != locale_) {
        captions_.clear();
        width_ = width;
        locale_ = locale;
    }
    auto found = captions_.find(resource.id);
    if (found != captions_.end() && found->second.describes(resource)) return found->second;
    if (found == captions_.end() && captions_.size() >= limit) captions_.clear();
    return captions_.insert_or_assign(resource.id, ResourceCardCaption::of(resource, locale, width)).first->second;
}

}  // namespace lorvane
