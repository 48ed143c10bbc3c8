// The signals the sidebar follows, and its play and open actions as tasks on the main loop.
#include "Lorvane/app/AppSidebarModels.h"

#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Feeds the sidebar from the application's models. The constructor connects their change signals
// to the sidebar's own, and several sources may share one: a changed setting and a changed
// upcoming continuation both arrive as continuationChanged, and four sources arrive as
// stationChanged. The play, open and skip actions run as tasks on the executor. Parts is copied
// into parts_, not moved, because drops_ is built from the same argument and needs its trust and
// log intact.
AppSidebarModels::AppSidebarModels(Parts parts, QObject* parent)
    : SidebarModels(parent), parts_(parts), drops_(parts.playback, parts.userData, parts.collections, parts.artworkTrust, parts.dragLog) {
    connect(&parts_.userData, &UserData::snapshotChanged, this, &SidebarModels::snapshotChanged);
    connect(&parts_.userData, &UserData::settingsChanged, this, &SidebarModels::continuationChanged);
    connect(&parts_.navigation, &Navigation::sidebarChanged, this, &SidebarModels::sectionChanged);
    OpenPage& page = parts_.navigation.page();
    connect(&page, &OpenPage::currentPlaylistIDChanged, this, &SidebarModels::openPageChanged);
    connect(&page, &OpenPage::currentResourceChanged, this, &SidebarModels::openPageChanged);
    connect(&parts_.playback, &Playback::queueChanged, this, &SidebarModels::queueChanged);
    connect(&parts_.playback, &Playback::stationResourceChanged, this, &SidebarModels::stationChanged);
    MusicPlaybackController& player = parts_.playback.player();
    connect(&player, &MusicPlaybackController::isStationChanged, this, &SidebarModels::stationChanged);
    connect(&player, &MusicPlaybackController::stationUpcomingChanged, this, &SidebarModels::stationChanged);
    connect(&parts_.continuation, &Continuation::upcomingChanged, this, &SidebarModels::continuationChanged);
    connect(&parts_.continuation, &Continuation::playingFromChanged, this, &SidebarModels::stationChanged);
}

std::optional<ResourceID> AppSidebarModels::openResourceID() const {
    const auto& resource = parts_.navigation.page().currentResource();
    if (!resource) return std::nullopt;
    return resource->id;
}

std::optional<MusicResource> AppSidebarModels::playingStation() const {
    // The player's flag decides first, so a station resource that Playback may still hold is not
    // reported while the player is not on a station.
    if (!parts_.playback.player().isStation()) return std::nullopt;
    return parts_.playback.stationResource();
}

void AppSidebarModels::openResource(const MusicResource& resource) {
    async::spawn(parts_.executor, parts_.navigation.open(resource));
}

void AppSidebarModels::playEntry(const UUID& entryID) {
    async::spawn(parts_.executor, parts_.playback.playEntry(entryID));
}

void AppSidebarModels::playTrack(const Track& track) {
    Playback& playback = parts_.playback;
    // Without the right to play, Playback explains why and no queue is built.
    if (!playback.canPlay()) {
        playback.explainAccess();
        return;
    }
    // The queue is built now, from the page open at the click. Built inside the task, it could
    // come from a page opened since.
    QueueState queue = parts_.navigation.pagePlayback().queue(track);
    async::spawn(parts_.executor, playback.playQueue(std::move(queue)));
}

void AppSidebarModels::skipStation(int steps) {
    Playback& playback = parts_.playback;
    async::spawn(parts_.executor, [&playback, steps]() -> async::Task<void> {
        // Each skip is awaited before the next begins: 3 steps make three calls in turn, and 0 or
        // fewer make none.
        for (int i = 0; i < steps; ++i) co_await playback.next();
    });
}

}  // namespace lorvane
