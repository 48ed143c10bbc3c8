// Where the saved session lives: a file in a storage folder, the defaults, or memory. The
// stored bytes are input like any other: read only below the size cap, and a session that does
// not decode or is not valid fails to load.
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "LorvaneCore/playback/PlaybackSession.h"
#include "Platform/defaults/Defaults.h"

namespace lorvane {

class PlaybackSessionStore {
public:
    static constexpr const char* fileName = "playback-session-v1.json";
    static constexpr const char* defaultsKey = "lorvane.playbackSession.v1";

    // In memory when inMemory; else the file in directory when one is given; else defaults.
    PlaybackSessionStore(bool inMemory, std::optional<QString> directory, platform::Defaults* defaults);

    // Fails with the read error, the decoding error, or CoderError coderReadCorrupt for more than
    // the cap or an invalid session; none when nothing is stored.
    std::optional<PlaybackSession> load() const;
    // Fails with CoderError coderInvalidValue for an invalid session or more than the cap, or
    // with the file error; the file is replaced atomically.
    void save(const PlaybackSession& session);
    // Only removing the file can fail.
    void clear();

    const std::optional<QString>& path() const { return path_; }

private:
    platform::Defaults* defaults_ = nullptr;
    std::optional<QString> path_;
    std::optional<std::string> memory_;
};

}  // namespace lorvane
