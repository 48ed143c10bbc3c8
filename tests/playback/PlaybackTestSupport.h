// The playback area's fixture: a simulated player on manual clocks, a catalog, user data and
// taste of the test's own, and the whole playback model wired as the application wires it.
#pragma once

#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/QueueState.h"
#include "support/CallbackErrorSink.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/playback/Continuation.h"
#include "Lorvane/playback/ListeningRecorder.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/playback/PlaybackCatalog.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Lorvane/playback/PlaybackTaste.h"
#include "Lorvane/playback/PlaybackUserData.h"
#include "Lorvane/playback/SavedSession.h"
#include "Platform/player/StationTracksSource.h"
#include "Platform/player/SystemMusicPlayer.h"

namespace lorvane::testing {

using test::CallbackErrorSink;

using namespace std::chrono_literals;

// Builds test data and a complete playback model around fakes, so a test can issue a command,
// drain the executor and read the result from the player, the controller or the fakes' counters.
// Tasks run on one manual executor and time comes from two manual clocks, so nothing moves until
// the test moves it. Songs and stations get titles derived from their ids, which lets a test name
// them by short strings. The fixture's members are built from one another, so their order of
// declaration matters.
inline ResourceID songID(const std::string& raw) {
    return ResourceID{raw, ResourceKind::song, ResourceOrigin::catalog};
}

// song("s1") has the id "s1", the title "Title s1" and 180 s; pass std::nullopt for a track
// without a length.
inline Track song(const std::string& raw, std::optional<double> duration = 180) {
    return Track(Track::Parts{.id = songID(raw), .title = "Title " + raw, .artist = "Artist", .album = "Album",
                              .duration = duration});
}

// The id gains the prefix "ra.", so stationOf("x") is "ra.x" and its first song from
// FakeStationTracks is "ra.x-1".
inline MusicResource stationOf(const std::string& raw) {
    return MusicResource{ResourceID{"ra." + raw, ResourceKind::station, ResourceOrigin::catalog}, "Station " + raw, "",
                         std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// A queue of the songs with fresh entry ids; `current` (0-based) is current when given.
inline QueueState queueOf(const std::vector<Track>& tracks, std::optional<std::size_t> current = std::nullopt) {
    QueueState queue;
    // Each entry gets its own id, so the same track listed twice makes two distinct entries.
    for (const Track& track : tracks) queue.entries.push_back(QueueEntry{UUID::random(), track});
    // `current` must be below tracks.size(). Without it the queue names no current entry.
    if (current) queue.currentEntryID = queue.entries[*current].id;
    return queue;
}

// Numbers start at 1 while queue indexes start at 0: in songs(3), index 2 is "s3". A count of 0
// gives an empty list.
inline std::vector<Track> songs(int count, const std::string& prefix = "s") {
    std::vector<Track> result;
    for (int number = 1; number <= count; ++number) result.push_back(song(prefix + std::to_string(number)));
    return result;
}

// Answers from the track it is handed; a test changes the answers by filling the public sets and
// maps, keyed by raw id.
class FakeCatalog final : public PlaybackCatalog {
public:
    async::Task<platform::PlayerSong> song(Track track) override {
        // Counted before the check, so refused reads count too.
        ++songReads;
        if (track.id.kind != ResourceKind::song || failing.contains(track.id.rawValue)) {
            throw CatalogError(CatalogError::Case::resourceUnavailable);
        }
        // `contains` comes before operator[] so that reading adds no entries. A length stored as
        // std::nullopt means the player knows no length, while an absent one falls back to the
        // track's.
        co_return platform::PlayerSong{.id = track.id.rawValue,
                                       .title = track.title,
                                       .artistName = track.artist,
                                       .albumTitle = albums.contains(track.id.rawValue) ? albums[track.id.rawValue]
                                                                                         : track.album,
                                       .duration = lengths.contains(track.id.rawValue) ? lengths[track.id.rawValue]
                                                                                       : track.duration};
    }
    async::Task<platform::PlayerStation> station(MusicResource resource) override {
        if (failing.contains(resource.id.rawValue)) throw CatalogError(CatalogError::Case::resourceUnavailable);
        co_return platform::PlayerStation{resource.id.rawValue, resource.title};
    }
    // Copies what the player's song says, so an album or length overridden in the maps shows up in
    // the track as well.
    Track track(const platform::PlayerSong& song, ResourceOrigin origin) const override {
        return Track(Track::Parts{.id = ResourceID{song.id, ResourceKind::song, origin},
                                  .title = song.title,
                                  .artist = song.artistName,
                                  .album = song.albumTitle,
                                  .duration = song.duration,
                                  .artworkURL = song.artworkURL});
    }
    async::Task<std::optional<MusicResource>> stationForResource(Track track) override {
        ++stationLookups;
        auto found = stations.find(track.id.rawValue);
        // A song without a station is an ordinary empty answer, not an error, and the lookup has
        // been counted by then.
        if (found == stations.end()) co_return std::nullopt;
        co_return found->second;
    }

    // Holds song and station ids alike; a station made by stationOf is listed with its "ra."
    // prefix.
    std::set<std::string> failing;
    std::map<std::string, std::string> albums;
    // The player's song length, where it differs from the track's.
    std::map<std::string, std::optional<double>> lengths;
    std::map<std::string, MusicResource> stations;
    int songReads = 0;
    int stationLookups = 0;
};

// A station plays numbered songs "<station>-1", "<station>-2", ... of 180 s.
class FakeStationTracks final : public platform::StationTracksSource {
public:
    async::Task<std::vector<platform::PlayerSong>> stationTracks(platform::PlayerStation station, int count) override {
        ++requests;
        std::vector<platform::PlayerSong> result;
        // A silent station still counts as a request, but its numbering does not move.
        if (silent.contains(station.id)) co_return result;
        for (int i = 0; i < count; ++i) {
            // The count lives on between calls: two requests for 2 songs give -1, -2 and then -3,
            // -4, so no id repeats within a station.
            std::string id = station.id + "-" + std::to_string(++served[station.id]);
            result.push_back(platform::PlayerSong{.id = id, .title = "Title " + id, .duration = 180});
        }
        co_return result;
    }
    std::map<std::string, int> served;
    // Stations that give no songs.
    std::set<std::string> silent;
    int requests = 0;
};

class FakeUserData final : public PlaybackUserData {
public:
    std::shared_ptr<const UserSnapshot> snapshot() const override { return current; }
    // Replaces the pointer and leaves the old snapshot untouched, so a reader holding the earlier
    // one keeps seeing it unchanged.
    void saveSnapshot(UserSnapshot snapshot, bool syncToCloud) override {
        saved.push_back(syncToCloud);
        current = std::make_shared<const UserSnapshot>(std::move(snapshot));
    }
    void scheduleCloudSync() override { ++cloudSyncs; }

    std::shared_ptr<const UserSnapshot> current = std::make_shared<const UserSnapshot>();
    // One syncToCloud flag per save in order, so its size is the number of saves.
    std::vector<bool> saved;
    int cloudSyncs = 0;
};

class FakeTaste final : public PlaybackTaste {
public:
    RecordingLookup& recordings() override { return lookup; }
    RecordingLookup lookup;
};

class PlaybackTest : public ::testing::Test {
protected:
    PlaybackTest() {
        // Collects what the executor reports as unhandled, so a test can look at it afterwards.
        executor.setUnhandledExceptionHandler([this](std::exception_ptr error) { unhandled.push_back(error); });
        // `access` is built as not allowed to play; tests start from the allowed state and take it
        // away themselves.
        access.setCanPlay(true);
        QObject::connect(&playback, &Playback::accessExplanationRequested, [this] { ++explanations; });
        errors.handler = [this](std::exception_ptr error) { failures.push_back(describe(error)); };
    }

    // Rethrows to find the type, so `error` must not be null. Known errors give their own text,
    // which tests compare literally.
    static std::string describe(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const Error& known) {
            return known.description();
        } catch (const async::CancellationError&) {
            return "cancelled";
        } catch (...) {
            return "unknown";
        }
    }

    // Runs the task to its end on the manual executor.
    template <class Body>
    void run(Body body) {
        // Bodies may capture the caller's locals by reference, since the executor is drained
        // before this returns.
        auto handle = async::spawn(executor, std::move(body));
        executor.runUntilIdle();
        // Leaves only this helper when the task is still waiting, so get() is not called on an
        // unfinished handle.
        ASSERT_TRUE(handle.isFinished());
        handle.get();
    }

    // Moves both clocks on, a second at a time, running what falls due.
    void advance(double seconds) {
        // Takes whole steps, so a fraction rounds up: 2.5 moves both clocks by 3 s.
        for (double done = 0; done < seconds; done += 1) {
            // The wall clock goes first, so work woken by the other clock reads the matching date.
            wallClock.advance(1);
            clock.advance(1s);
            // Draining each second lets a timer that sets itself again fall due at every step
            // instead of being jumped over.
            executor.runUntilIdle();
        }
    }

    void play(QueueState queue) {
        run([this, queue]() { return playback.playQueue(queue); });
    }

    std::vector<std::string> playerSongIDs() const {
        std::vector<std::string> ids;
        for (const platform::PlayerQueueEntry& entry : player.queue()->entries()) {
            // "-" keeps the place of an entry without a song, so positions still match the
            // player's queue.
            ids.push_back(entry.song() ? entry.song()->id : "-");
        }
        return ids;
    }

    // Declared first because the clock, the player and the model are built on it; it is therefore
    // also destroyed after them.
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    ManualWallClock wallClock{Date(800'000'000)};
    std::vector<std::exception_ptr> unhandled;
    FakeCatalog catalog;
    FakeStationTracks stationTracks;
    FakeUserData userData;
    FakeTaste taste;
    // Shared by the controller's diagnostics, the session and the playback model, so their lines
    // land in one sequence. It stands above the controller, whose callback reads it.
    std::shared_ptr<RecordingLogSink> logSink = std::make_shared<RecordingLogSink>();
    platform::SystemMusicPlayer player{executor, clock, stationTracks};
    MusicPlaybackController controller{
        catalog, {executor, clock, wallClock, player, [this](const PlaybackHistoryDiagnostic& d) {
                      PlaybackListeningHistory::log(Log("PlaybackHistory", logSink), d);
                  }}};
    // Must come before `store`, which takes its path, and so outlives it.
    QTemporaryDir folder;
    PlaybackSessionStore store{false, folder.path(), nullptr};
    SavedSession session{store, clock, wallClock, Log("Playback", logSink)};
    ListeningRecorder recorder{userData, clock, wallClock};
    AccessState access{false};
    CallbackErrorSink errors;
    Playback playback{{userData, taste, session, controller, recorder, executor, wallClock, access, errors, logSink}};

    int explanations = 0;
    std::vector<std::string> failures;
};

}  // namespace lorvane::testing
