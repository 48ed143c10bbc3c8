// What a remote command comes to: a refusal, or one transport step.
#pragma once

#include <optional>

#include "LorvaneCore/playback/RemoteRefusal.h"

namespace lorvane {

struct RemoteAction {
    enum class Kind { refuse, pause, resume, keepPlaying, next, restart, previous };

    static RemoteAction refuse(RemoteRefusal::Case refusal) { return RemoteAction{Kind::refuse, refusal}; }
    static RemoteAction of(Kind kind) { return RemoteAction{kind, std::nullopt}; }

    Kind kind = Kind::keepPlaying;
    // Only with refuse.
    std::optional<RemoteRefusal::Case> refusal;

    bool operator==(const RemoteAction&) const = default;
};

}  // namespace lorvane
