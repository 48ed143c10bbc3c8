// Carries out the remote commands through the playback model once the application has
// finished starting: gathers the player's facts, asks the command policy, and acts.
#pragma once

#include <vector>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/playback/RemoteCommand.h"
#include "LorvaneCore/playback/RemotePlayerFacts.h"
#include "LorvaneCore/playback/RemotePlayerState.h"
#include "Platform/remote/RemoteCommandTarget.h"

namespace lorvane {

class Playback;

class RemoteControl final : public platform::RemoteCommandTarget {
public:
    explicit RemoteControl(Playback& playback) : playback_(playback) {}

    bool isReady() const { return isReady_; }
    std::size_t waitingCount() const { return waiting_.size(); }
    // Releases the commands that waited, in the order they came.
    void markReady();
    // Waits for readiness, then acts; fails only with a RemoteRefusal.
    async::Task<void> perform(RemoteCommand command) override;

    RemotePlayerFacts facts() const;
    RemotePlayerState playerState() const override;
    std::optional<Track> shownTrack() const override;
    double position() const override;
    bool allows(RemoteCommand command) const override;
    async::Task<void> ready() override;
    bool canSeek() const override;
    bool seek(double seconds) override;

private:
    Playback& playback_;
    bool isReady_ = false;
    std::vector<async::Continuation<void>> waiting_;
};

}  // namespace lorvane
