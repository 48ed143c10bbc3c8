// Keeping, checking and bounding the laid-out captions.
#include "Lorvane/pages/ResourceCardCaptions.h"

namespace lorvane {

const ResourceCardCaption& ResourceCardCaptions::of(const MusicResource& resource, const QLocale& locale,
                                                    const ResourceCardLayout& layout) {
    if (!(layout == layout_) || locale != locale_) {
        captions_.clear();
        layout_ = layout;
        locale_ = locale;
    }
    auto found = captions_.find(resource.id);
    if (found != captions_.end() && found->second.describes(resource)) return found->second;
    if (found == captions_.end() && captions_.size() >= limit) captions_.clear();
    return captions_.insert_or_assign(resource.id, ResourceCardCaption::of(resource, locale, layout)).first->second;
}

}  // namespace lorvane
