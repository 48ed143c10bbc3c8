// Display names of the browse categories and of the sidebar's sections.
#pragma once

#include "LorvaneCore/navigation/BrowseCategory.h"
#include "LorvaneCore/navigation/SidebarSection.h"

#include <QString>

namespace lorvane {

QString title(BrowseCategory category);
QString title(SidebarSection section);

}  // namespace lorvane
