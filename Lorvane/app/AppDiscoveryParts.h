// The discovery screens' parts over the application model, for the window and the snapshot scenes.
#pragma once

#include "Lorvane/app/AppModel.h"
#include "Lorvane/screens/DiscoveryParts.h"

namespace lorvane {

DiscoveryParts appDiscoveryParts(AppModel& model);

}  // namespace lorvane
