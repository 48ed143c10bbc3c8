// The access facts and their change signals.
#include "Lorvane/access/AccessState.h"

#include "LorvaneCore/foundation/AssignChanged.h"

namespace lorvane {

AccessState::AccessState(bool sampleMode, QObject* parent) : QObject(parent), isSampleMode_(sampleMode) {}

// Both facts are read on each call, so a caller that keeps an epoch and compares it later sees a
// difference after access is lost and after a renewal.
std::optional<UUID> AccessState::accessEpoch() const {
    return isAuthorized_ ? std::optional(authorizationGeneration_) : std::nullopt;
}

// Leaves the generation alone: going false and then true without renewAuthorizationGeneration()
// brings back the same accessEpoch().
void AccessState::setIsAuthorized(bool authorized) {
    assignChanged(*this, isAuthorized_, authorized, &AccessState::isAuthorizedChanged);
}

void AccessState::setCanPlay(bool canPlay) { assignChanged(*this, canPlay_, canPlay, &AccessState::canPlayChanged); }

void AccessState::setIsSampleMode(bool sampleMode) {
    assignChanged(*this, isSampleMode_, sampleMode, &AccessState::isSampleModeChanged);
}

// The new value is in place before the signal, so a directly connected slot reads the new
// generation.
void AccessState::renewAuthorizationGeneration() {
    authorizationGeneration_ = UUID::random();
    emit authorizationGenerationChanged();
}

void AccessState::setMusicAccess(MusicAccessState state) {
    assignChanged(*this, musicAccess_, state, &AccessState::musicAccessChanged);
}

}  // namespace lorvane
