// DemoMusicDataClient: the web API of the demo service, answered in-process from the demo catalog:
// the pages the web API would give, 404 for a path it does not know.
#pragma once

#include <memory>

#include "Platform/music/DemoCatalog.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicDataClient.h"

namespace lorvane::platform {

class DemoMusicDataClient final : public MusicDataClient {
public:
    // A client over its own demo catalog.
    DemoMusicDataClient();
    // catalog outlives the client; ratings requests change it.
    explicit DemoMusicDataClient(DemoCatalog& catalog);

    DemoCatalog& catalog() { return *catalog_; }

    const MusicAPIRoot& apiRoot() const override { return root_; }
    // Fails like the web client: MusicDataRequestError for a status outside 200-299, URLError
    // badURL off the root and dataLengthExceedsMaximum past the request's bound, and
    // CancellationError when the task is cancelled.
    async::Task<MusicDataResponse> response(MusicDataRequest request) override;

private:
    std::unique_ptr<DemoCatalog> owned_;
    DemoCatalog* catalog_;
    MusicAPIRoot root_;
    DemoWebPages pages_;
};

}  // namespace lorvane::platform
