// Keeping, checking and bounding the laid-out captions.
#include "Lorvane/pages/ResourceCardCaptions.h"

namespace lorvane {

// The reference points into the kept map. A later call can clear the map or replace the entry, so
// use the caption before asking for another one.
const ResourceCardCaption& ResourceCardCaptions::of(const MusicResource& resource, const QLocale& locale,
                                                    const ResourceCardLayout& layout) {
    // One layout and one locale hold for the whole map, so a change in either drops every caption
    // at once.
    if (!(layout == layout_) || locale != locale_) {
        captions_.clear();
        layout_ = layout;
        locale_ = locale;
    }
    auto found = captions_.find(resource.id);
    if (found != captions_.end() && found->second.describes(resource)) return found->second;
    // Only a new id can empty a full map. A stale caption of a known id is replaced in its place,
    // which leaves the count at 256 and the others kept.
    if (found == captions_.end() && captions_.size() >= limit) captions_.clear();
    return captions_.insert_or_assign(resource.id, ResourceCardCaption::of(resource, locale, layout)).first->second;
}

std::optional<int> ResourceCardCaptions::cardHeight(const RevisionListModel::Shape& list,
                                                   const ResourceCardLayout& layout) const {
    if (list.derivation == 0) return std::nullopt;
    const QString fonts = fontsOf(layout);
    for (const MeasuredList& kept : measured_) {
        if (kept.list == list && kept.layout == layout && kept.fonts == fonts) return kept.height;
    }
    return std::nullopt;
}

void ResourceCardCaptions::keepCardHeight(const RevisionListModel::Shape& list, const ResourceCardLayout& layout,
                                          int height) {
    if (list.derivation == 0) return;
    constexpr std::size_t keptLists = 8;
    // Makes room before adding, so the oldest list goes first and the queue never holds more than
    // eight.
    if (measured_.size() >= keptLists) measured_.pop_front();
    measured_.push_back(MeasuredList{.list = list, .layout = layout, .fonts = fontsOf(layout), .height = height});
}

QString ResourceCardCaptions::fontsOf(const ResourceCardLayout& layout) {
    return layout.titleFont().key() + u'|' + layout.subtitleFont().key() + u'|' + layout.dateFont().key();
}

}  // namespace lorvane
