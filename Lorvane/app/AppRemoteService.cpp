// The bus service over the model: its playback signals reach the desktop as property changes.
#include "Lorvane/app/AppRemoteService.h"

#include <utility>

#include "LorvaneCore/artwork/ArtworkTrust.h"

namespace lorvane {

AppRemoteService::AppRemoteService(AppModel& model, QDBusConnection connection, Parts parts, QObject* parent)
    : QObject(parent), model_(model) {
    bridge_ = std::make_unique<platform::ScriptingBridge>(std::move(connection),
                                                          platform::ScriptingBridge::busName(parts.bundleIdentifier),
                                                          model.executor(), Log("Remote", parts.logSink));
    bridge_->raise = std::move(parts.raise);
    bridge_->quit = std::move(parts.quit);
    // Only an address a desktop panel can load itself: the Apple Music artwork host over HTTPS,
    // never the demo's own covers, which Lorvane draws.
    bridge_->trustsArtwork = [](const URL& url) { return ArtworkTrust().isTrusted(url); };
    offered_ = bridge_->start();
    if (!offered_) return;

    platform::ScriptingBridge* bridge = bridge_.get();
    auto changed = [bridge] { bridge->stateDidChange(); };
    MusicPlaybackController* player = &model.player();
    connect(player, &MusicPlaybackController::nowPlayingChanged, this, changed);
    connect(player, &MusicPlaybackController::isPlayingChanged, this, changed);
    connect(player, &MusicPlaybackController::currentEntryIDChanged, this, changed);
    connect(player, &MusicPlaybackController::isStationChanged, this, changed);
    connect(player, &MusicPlaybackController::playbackTimeJumped, this, [bridge] { bridge->positionDidJump(); });
    connect(&model.playback(), &Playback::queueChanged, this, changed);
    connect(&model.playback().session(), &SavedSession::restoredChanged, this, changed);
    connect(&model.access(), &AccessState::canPlayChanged, this, changed);
}

AppRemoteService::~AppRemoteService() = default;

void AppRemoteService::install() {
    bridge_->installRemoteControl(model_.remote());
}

}  // namespace lorvane
