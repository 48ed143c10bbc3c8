// The card captions laid out lately, by resource: a grid lays a caption out once instead of on
// every paint, and a longer-lived owner (the content pane, which builds a grid per page) hands them
// from one grid to the next, so a grid opened again draws its cards without laying them out afresh.
#pragma once

#include <QLocale>

#include <unordered_map>

#include "Lorvane/pages/ResourceCardCaption.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class ResourceCardCaptions {
public:
    // Bounded by what a few screens of cards need; scrolling far lays the new ones out afresh.
    static constexpr std::size_t limit = 256;

    // The caption of `resource` on a card of `layout`, laid out again where the kept one no longer
    // describes it (a renamed album, another locale or text size).
    const ResourceCardCaption& of(const MusicResource& resource, const QLocale& locale, const ResourceCardLayout& layout);
    std::size_t size() const { return captions_.size(); }

private:
    std::unordered_map<ResourceID, ResourceCardCaption> captions_;
    QLocale locale_{};
    ResourceCardLayout layout_{};
};

}  // namespace lorvane
