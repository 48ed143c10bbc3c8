// AccessState: whether Apple Music may be used right now, one object shared by every model that
// asks (the library, playback, taste, the open page and search), each fact with its own signal.
#pragma once

#include <optional>

#include <QObject>

#include "LorvaneCore/access/MusicAccessState.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

class AccessState final : public QObject {
    Q_OBJECT

public:
    // Starts with no access: not authorized, nothing playable, still checking, in the given mode.
    explicit AccessState(bool sampleMode, QObject* parent = nullptr);

    bool isAuthorized() const { return isAuthorized_; }
    bool canPlay() const { return canPlay_; }
    // Sample mode (the snapshot builder's in-memory model) never asks Apple Music for anything.
    bool isSampleMode() const { return isSampleMode_; }
    // Renewed whenever access is lost or granted again: work begun under an older generation
    // drops its answer.
    const UUID& authorizationGeneration() const { return authorizationGeneration_; }
    // The generation while authorized, else nothing.
    std::optional<UUID> accessEpoch() const;
    MusicAccessState musicAccess() const { return musicAccess_; }

    void setIsAuthorized(bool authorized);
    void setCanPlay(bool canPlay);
    void setIsSampleMode(bool sampleMode);
    void renewAuthorizationGeneration();
    void setMusicAccess(MusicAccessState state);

signals:
    void isAuthorizedChanged();
    void canPlayChanged();
    void isSampleModeChanged();
    void authorizationGenerationChanged();
    void musicAccessChanged();

private:
    bool isAuthorized_ = false;
    bool canPlay_ = false;
    bool isSampleMode_;
    UUID authorizationGeneration_ = UUID::random();
    MusicAccessState musicAccess_ = MusicAccessState::checking;
};

}  // namespace lorvane
