// The resources of one card grid as the grid reads them: the list's shape for the item model and
// each shown card's resource, re-read from the model every time.
#pragma once

#include "Lorvane/views/RevisionListModel.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class ResourceListSource {
public:
    virtual ~ResourceListSource() = default;
    virtual RevisionListModel::Shape shape() = 0;
    // Valid until the model's next change; `row` is below the shape's count.
    virtual const MusicResource& resource(int row) = 0;
};

}  // namespace lorvane
