// The fast read of a whole snapshot: one pass through the store's rows in table order, each row's
// payload decoded by a few threads while the pass goes on, without keeping every row's bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/LoadedRow.h"

namespace lorvane {

class StoreContext;

class StreamedLoad {
public:
    // Fills the snapshot's seven lists, each in position order (ties in row order), and
    // `creditRows` with the rows of the credit checks' area. False, with the lists in any state and
    // a line in `log`, when the rows need the exact read instead: a row that does not decode, two
    // rows that may share an identity, a failing read. That read then names the first fault in
    // list order. Any other failure (memory running out, a fault of this read) is thrown.
    // `helpers`: the threads that decode beside the reading one, a few by the machine's cores
    // when absent; none decodes every row on the reading thread.
    static bool read(StoreContext& context, UserSnapshot& snapshot, std::vector<LoadedRow>& creditRows, const Log& log,
                     std::optional<std::size_t> helpers = std::nullopt);
};

}  // namespace lorvane
