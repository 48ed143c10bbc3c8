// The open page's resources as the card grid reads them: the derived list up to the shown limit.
// A new derivation shows as a new derivation number; a grown limit only as more cards.
#pragma once

#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/navigation/OpenPage.h"
#include "Lorvane/pages/ResourceListSource.h"

namespace lorvane {

class BrowseResourceSource final : public ResourceListSource {
public:
    BrowseResourceSource(BrowseList& list, OpenPage& page) : list_(list), page_(page) {}

    RevisionListModel::Shape shape() override;
    const MusicResource& resource(int row) override;

private:
    BrowseList& list_;
    OpenPage& page_;
};

}  // namespace lorvane
