// Pinning the sample artists and running discovery over them.
#include "Lorvane/snapshot/SnapshotDiscoveries.h"

#include "Lorvane/snapshot/SnapshotDiscoveryCatalog.h"
#include "Lorvane/snapshot/SnapshotSampleData.h"
#include "LorvaneAsync/CancellationError.h"

namespace lorvane {

// Pins two sample artists, gives the same snapshot to the user data and the discovery controller,
// starts a load and waits for its pipeline, so most scenes are captured with the run finished.
// "discoveries-loading" returns as soon as the load has started, and "discoveries-updating" goes
// on to start a second load that is not awaited.
async::Task<void> SnapshotDiscoveries::prepare(SnapshotModel& model, std::string scene) {
    const Date reference = SnapshotSampleData::referenceDate;
    UserSnapshot snapshot = model.userData.snapshot();
    snapshot.pins = {PinnedResource{SnapshotDiscoveryCatalog::sampleArtist("1001"), reference},
                     PinnedResource{SnapshotDiscoveryCatalog::sampleArtist("1002"), reference}};
    model.userData.assignSnapshot(snapshot);
    model.discoveries.updateSnapshot(snapshot, true);
    model.discoveries.load();
    if (scene == "discoveries-loading") co_return;

    if (const async::TaskHandle<void> pipeline = model.discoveries.pipelineTask()) {
        try {
            co_await pipeline.value();
        } catch (const async::CancellationError&) {
            // Cancellation is passed on, so a cancelled run does not go on to prepare the second
            // pass.
            throw;
        } catch (...) {
            // A failed run shows as the controller's own failure state; the scene is still drawn.
        }
    }
    if (scene != "discoveries-updating") co_return;
    snapshot = model.userData.snapshot();
    snapshot.pins.push_back(PinnedResource{
        MusicResource{.id = ResourceID{"3001", ResourceKind::artist, ResourceOrigin::catalog}, .title = "Pending artist"},
        reference});
    model.userData.assignSnapshot(snapshot);
    model.discoveries.updateSnapshot(snapshot, true);
    // The sample catalog holds back artist 3001 in this scene, so the capture can fall within the
    // update.
    model.discoveries.load();
}

}  // namespace lorvane
