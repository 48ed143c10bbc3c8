// The exact read of a whole snapshot: every area's rows fetched in position order, then each list
// checked and decoded area by area, so the fault reported is the first one in list order.
#pragma once

#include <vector>

#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/LoadedRow.h"

namespace lorvane {

class StoreContext;

class ExactLoad {
public:
    // Fills the snapshot's seven lists and returns the rows of the credit checks' area. Throws
    // LocalStore::StoreError (two rows of one area with one identity) or the row's decoding error.
    static std::vector<LoadedRow> read(StoreContext& context, UserSnapshot& snapshot);
};

}  // namespace lorvane
