// Statistics: what the sidebar's figures are counted from: the one user-data model, whose current
// snapshot the counts are taken of.
#pragma once

#include "Lorvane/storage/UserData.h"

namespace lorvane {

struct Statistics {
    UserData& userData;
};

}  // namespace lorvane
