// What an item shown in the window (a song row, a card, a playlist row) stands for, as the keys'
// owner knows it across a rebuild: the same text for the same item, another for another item of the
// same title.
#pragma once

#include <QString>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/navigation/TrackSelectionID.h"

namespace lorvane::ItemIdentity {

QString of(const ResourceID& id);
QString of(const UUID& id);
QString of(const TrackSelectionID& id);

}  // namespace lorvane::ItemIdentity
