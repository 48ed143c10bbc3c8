// The card captions laid out lately, by resource: a grid lays a caption out once instead of on
// every paint, and a longer-lived owner (the content pane, which builds a grid per page) hands them
// from one grid to the next, so a grid opened again draws its cards without laying them out afresh
// and takes the card height measured over its list.
#pragma once

#include <QLocale>

#include <deque>
#include <optional>
#include <unordered_map>

#include "Lorvane/pages/ResourceCardCaption.h"
#include "Lorvane/views/RevisionListModel.h"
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

    // The card height a grid measured over a whole list (its tallest caption), by the list's shape
    // and the layout: a grid opened again on a list that has not changed since takes it instead of
    // measuring every caption again. A derivation of 0 is no list's own and is never kept.
    std::optional<int> cardHeight(const RevisionListModel::Shape& list, const ResourceCardLayout& layout) const;
    void keepCardHeight(const RevisionListModel::Shape& list, const ResourceCardLayout& layout, int height);

private:
    struct MeasuredList {
        RevisionListModel::Shape list;
        ResourceCardLayout layout;
        // The caption fonts as they are now: the application's font may change at the same scale.
        QString fonts;
        int height = 0;
    };
    static QString fontsOf(const ResourceCardLayout& layout);

    std::unordered_map<ResourceID, ResourceCardCaption> captions_;
    // The last lists measured, a few: the pages a user goes back and forth between.
    std::deque<MeasuredList> measured_;
    QLocale locale_{};
    ResourceCardLayout layout_{};
};

}  // namespace lorvane
