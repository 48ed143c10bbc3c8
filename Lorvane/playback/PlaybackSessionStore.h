// Where the saved session lives: a file in a storage folder, the defaults, or memory. The
// stored bytes are input like any other: read only below the size cap, and a session that does
// not decode or is not valid fails to load. Given a background work, a file's or the defaults'
// saves and clears are encoded and written there, the latest one waiting while one is written.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/playback/PlaybackSession.h"
#include "Platform/defaults/Defaults.h"

namespace lorvane {

class PlaybackSessionStore {
public:
    static constexpr const char* fileName = "playback-session-v1.json";
    static constexpr const char* defaultsKey = "lorvane.playbackSession.v1";

    // In memory when inMemory; else the file in directory when one is given; else defaults.
    PlaybackSessionStore(bool inMemory, std::optional<QString> directory, platform::Defaults* defaults);
    // Writes what is still waiting.
    ~PlaybackSessionStore();
    PlaybackSessionStore(const PlaybackSessionStore&) = delete;
    PlaybackSessionStore& operator=(const PlaybackSessionStore&) = delete;

    // From here on a file's or the defaults' saves and clears are written through `work`, resumed
    // on `executor`; both outlive the store. A session of up to 8 MiB encoded and written with its
    // sync would hold the main loop at every command.
    void writeThrough(async::BackgroundWork& work, async::Executor& executor);

    // Fails with the read error, the decoding error, or CoderError coderReadCorrupt for more than
    // the cap or an invalid session; none when nothing is stored. What is waiting is written first.
    std::optional<PlaybackSession> load();
    // Takes a valid session, or a queue built without playing (entries, none current, position 0).
    // Fails with CoderError coderInvalidValue for anything else or more than the cap, or
    // with the file error; the file is replaced atomically. Written through the background work,
    // only the invalid session fails here: the rest reaches `didFail` once the write has ended.
    void save(PlaybackSession session);
    // Only removing the file can fail; through the background work that failure reaches `didFail`.
    void clear();
    // Moves a stored session that does not load out of the way, kept beside it under another name
    // ("<file>.unreadable", or for the defaults "lorvane.playbackSession.v1.unreadable" beside
    // the suite's file), so the next load finds none.
    // Returns where it went; none when nothing was stored. Written at once, after what waits.
    std::optional<std::string> setAside();
    // Blocks until every save and clear given so far is written, the one under way by the
    // background work and the one waiting, which is written here; for the quit. Their failures
    // reach `didFail` before it returns.
    void flush();

    // A save or clear that failed after it was handed to the background work.
    std::function<void(std::exception_ptr)> didFail;

    const std::optional<QString>& path() const { return path_; }

private:
    struct Backing;
    struct Writer;
    Backing backing() const;
    static async::Task<void> drain(std::shared_ptr<Writer> writer);
    void schedule();
    void report();

    platform::Defaults* defaults_ = nullptr;
    std::optional<QString> path_;
    std::optional<std::string> memory_;
    std::shared_ptr<Writer> writer_;
};

}  // namespace lorvane
