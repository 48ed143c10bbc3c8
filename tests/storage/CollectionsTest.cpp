// Playlist and pin edits through the user data: names, moves that change nothing, limits on added
// songs, entries told apart by id, and pins that record discovery choices for catalog artists.
#include <gtest/gtest.h>

#include "LorvaneCore/model/PinList.h"
#include "Lorvane/storage/Collections.h"
#include "support/CallbackErrorSink.h"
#include "support/RefusedCommit.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace collections_test {
namespace {

// Runs playlist and pin edits through Collections against user data backed by an in-memory store,
// then checks the resulting snapshot, the navigation calls and the reported errors. An edit goes
// from collections into data, whose snapshot the tests read back; messages gather in failures,
// replaced snapshots in saves and artist pin callbacks in artistPins. The tests read these
// counters as differences from an earlier value or reset them before the step they measure. Each
// test gets a fresh fixture, so nothing carries over between tests, but the cases of one table
// share a snapshot and run in order.
class CollectionsTest : public ::testing::Test {
protected:
    CollectionsTest()
        : data(SettingsStore::Location::inMemory(), environmentIn(scratch.path(), &errors)),
          collections(data, navigation, nullptr, clock, errors) {
        auto store = std::make_shared<LocalStore>(LocalStore::Location::inMemory());
        store->load();
        data.setStore(store);
        // Rethrowing is how the handler gets at the concrete type behind the exception_ptr. Only
        // Error is turned into text; an exception of another type leaves the handler.
        errors.handler = [this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const Error& known) {
                failures.push_back(known.description());
            }
        };
        collections.didChangeArtistPin = [this] { ++artistPins; };
        // Connected after the store is attached, so replacements during setup are not counted.
        QObject::connect(&data, &UserData::snapshotReplaced, [this] { ++saves; });
    }

    // Relies on a new playlist being appended last. The result refers into the current snapshot,
    // so callers copy the id before making further edits.
    const LocalPlaylist& created(const std::string& name) {
        EXPECT_TRUE(collections.createPlaylist(name));
        return data.snapshot().playlists.back();
    }

    // Members are built in this order: scratch comes before data, which takes its path, and
    // collections comes after the data, navigation, clock and errors it is built from.
    ScratchFolder scratch;
    ManualWallClock clock{Date(100)};
    RecordingNavigation navigation;
    UserData data;
    CallbackErrorSink errors;
    Collections collections;
    std::vector<std::string> failures;
    int artistPins = 0;
    int saves = 0;
};

TEST_F(CollectionsTest, PlaylistNames) {
    const LocalPlaylist& playlist = created("  Road trip \n");
    EXPECT_EQ(playlist.name, "Road trip");
    EXPECT_EQ(playlist.createdAt, playlist.updatedAt);
    EXPECT_EQ(navigation.log, std::vector<std::string>{"open " + playlist.id.uuidString()});
    const UUID id = playlist.id;

    struct Case {
        std::string name;
        bool accepted;
    };
    // Three spaces trim to nothing and 101 characters are one too many; 100 is the longest name
    // accepted.
    const Case cases[] = {{"   ", false}, {std::string(101, 'n'), false}, {std::string(100, 'n'), true}};
    for (const Case& c : cases) {
        failures.clear();
        EXPECT_EQ(collections.createPlaylist(c.name), c.accepted) << c.name.size();
        EXPECT_EQ(collections.renamePlaylist(id, c.name), c.accepted) << c.name.size();
        // A refused name is reported twice, once by the create and once by the rename.
        EXPECT_EQ(failures.size(), c.accepted ? 0u : 2u) << c.name.size();
    }
    failures.clear();
    EXPECT_FALSE(collections.renamePlaylist(uuid(999), " "));
    EXPECT_EQ(failures, std::vector<std::string>{"Use a playlist name with 1 to 100 characters."});
    // A valid name for an unknown playlist is refused without a report: the count stays at the one
    // message left by the blank name above.
    EXPECT_FALSE(collections.renamePlaylist(uuid(999), "Valid"));
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(CollectionsTest, MovesThatChangeNothingSaveNothing) {
    const UUID first = created("One").id;
    const UUID second = created("Two").id;
    const int before = saves;
    // Two is already last, so moving it to the end succeeds without a save.
    EXPECT_TRUE(collections.movePlaylist(second, std::nullopt));
    EXPECT_EQ(saves, before);
    EXPECT_TRUE(collections.movePlaylist(second, first));
    EXPECT_EQ(data.snapshot().playlists.front().id, second);

    EXPECT_TRUE(collections.addTracks({song(1), song(2), song(3)}, first));
    // One is at the back now that Two was moved before it.
    const auto& entries = data.snapshot().playlists.back().entries;
    const std::vector<UUID> block{entries[0].id, entries[1].id};
    const int afterAdd = saves;
    // The target lies inside the moved block: entries 1 and 2 placed before entry 2 leave 1 2 3 as
    // it was.
    EXPECT_TRUE(collections.moveEntriesBefore(block, first, entries[1].id));
    EXPECT_EQ(saves, afterAdd);
    collections.removeEntry(uuid(4242), first);
    EXPECT_EQ(saves, afterAdd);
}

TEST_F(CollectionsTest, AddingAndInsertingSongs) {
    const UUID id = created("Mix").id;
    std::vector<Track> songs;
    for (int n = 0; n < 501; ++n) songs.push_back(song(n));
    Track album = song(1);
    album.id.kind = ResourceKind::album;
    struct Case {
        const char* name;
        std::vector<Track> tracks;
        bool added;
    };
    // The accepted case comes last, so the playlist holds exactly 500 entries for the checks after
    // the loop.
    const Case cases[] = {
        {"501 songs", songs, false},
        {"an album among songs", {song(1), album}, false},
        {"no songs", {}, false},
        {"500 songs", std::vector<Track>(songs.begin(), songs.begin() + 500), true},
    };
    for (const Case& c : cases) {
        const auto before = data.snapshot();
        EXPECT_EQ(collections.addTracks(c.tracks, id), c.added) << c.name;
        if (!c.added) {
            // Comparing whole snapshots shows that a refused batch adds nothing, not even the
            // valid song ahead of the album.
            EXPECT_EQ(data.snapshot(), before) << c.name;
        }
    }

    clock.advance(5);
    // Song 7 is already among the 500 and comes twice more, giving 502 entries: repeats are kept
    // under ids of their own, and the limit of 500 applies to one call, not to the playlist.
    EXPECT_TRUE(collections.addTracks({song(7), song(7)}, id));
    const LocalPlaylist playlist = data.snapshot().playlists.front();
    ASSERT_EQ(playlist.entries.size(), 502u);
    EXPECT_NE(playlist.entries[500].id, playlist.entries[501].id);
    EXPECT_EQ(playlist.updatedAt, clock.now());

    // An unknown target entry refuses the insert; only nullopt means the end.
    EXPECT_FALSE(collections.insertTracks({song(8)}, id, uuid(4242)));
    EXPECT_TRUE(collections.insertTracks({song(8)}, id, playlist.entries[0].id));
    EXPECT_EQ(data.snapshot().playlists.front().entries.front().track, song(8));
    EXPECT_TRUE(collections.insertTracks({song(9)}, id, std::nullopt));
    EXPECT_EQ(data.snapshot().playlists.front().entries.back().track, song(9));
}

TEST_F(CollectionsTest, DeletingAPlaylistWhoseSaveFailsLeavesNavigationAlone) {
    const UUID id = created("Mix").id;
    navigation.log.clear();
    // Without a store the save cannot succeed, so the playlist must stay and its page must not be
    // told of a deletion.
    data.setStore(nullptr);
    collections.deletePlaylist(id);
    EXPECT_TRUE(navigation.log.empty());
    EXPECT_EQ(data.snapshot().playlists.size(), 1u);
}

// The edit is taken and shown at once; the store then refuses its commit: the user data puts the
// stored snapshot back, reports once, and the page is told what it shows again.
TEST_F(CollectionsTest, AnEditTheStoreRefusesIsTakenBackAndThePageFollows) {
    const UUID id = created("Mix").id;
    ASSERT_TRUE(collections.addTracks({song(1), song(2)}, id));
    // The setup's own writes must land first, or the refusal armed below could hit one of them.
    data.waitForWrites();
    const UUID firstEntry = data.snapshot().playlists.front().entries.front().id;
    const MusicResource artist = resource(77, ResourceKind::artist);
    struct Case {
        const char* name;
        std::function<bool()> edit;
        // What the page is told last: the stored playlist again, or to leave a page that never was.
        const char* told;
        int artistPins;
    };
    const Case cases[] = {
        {"rename", [&] { return collections.renamePlaylist(id, "Other"); }, "refresh", 0},
        {"add", [&] { return collections.addTracks({song(3)}, id); }, "refresh", 0},
        {"insert", [&] { return collections.insertTracks({song(4)}, id, firstEntry); }, "refresh", 0},
        {"remove", [&] {
             collections.removeEntry(firstEntry, id);
             return true;
         }, "refresh", 0},
        {"create", [&] { return collections.createPlaylist("New"); }, "forget", 0},
        {"pin an artist", [&] {
             collections.togglePin(artist);
             return true;
         }, nullptr, 2},
    };
    for (const Case& c : cases) {
        // Each case ends back at this state, so firstEntry stays valid for the cases that follow.
        const UserSnapshot stored = data.snapshot();
        refuseTheNextCommit(data);
        failures.clear();
        navigation.log.clear();
        navigation.shown.clear();
        artistPins = 0;
        // The edit reports success before the commit is refused; the refusal shows only after
        // waitForWrites.
        EXPECT_TRUE(c.edit()) << c.name;
        EXPECT_NE(data.snapshot(), stored) << c.name << ": shown at once";
        data.waitForWrites();
        EXPECT_EQ(data.snapshot(), stored) << c.name;
        EXPECT_EQ(failures.size(), 1u) << c.name;
        // The artist pin counts 2: once when it is shown and once when it is taken back.
        EXPECT_EQ(artistPins, c.artistPins) << c.name;
        if (!c.told) {
            EXPECT_TRUE(navigation.log.empty()) << c.name;
            continue;
        }
        ASSERT_FALSE(navigation.log.empty()) << c.name;
        // rfind from position 0 matches only at the start, so this tests the prefix of the last
        // log entry.
        EXPECT_EQ(navigation.log.back().rfind(c.told, 0), 0u) << c.name << ": " << navigation.log.back();
        if (std::string(c.told) == "refresh") {
            EXPECT_EQ(navigation.shown.back(), stored.playlists.front()) << c.name;
        }
    }
}

TEST_F(CollectionsTest, PinsAndTheirDiscoveryChoices) {
    struct Case {
        const char* name;
        MusicResource resource;
        std::optional<DiscoveryChoice> pinnedChoice;
        int artistPins;
    };
    const MusicResource catalogArtist = resource(77, ResourceKind::artist);
    MusicResource libraryArtist = resource(78, ResourceKind::artist);
    libraryArtist.id.origin = ResourceOrigin::library;
    const Case cases[] = {
        {"catalog artist", catalogArtist, DiscoveryChoice::artist(catalogArtist.id, true), 1},
        {"library artist", libraryArtist, std::nullopt, 1},
        {"album", resource(79), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        artistPins = 0;
        collections.togglePin(c.resource);
        EXPECT_TRUE(PinList::isPinned(c.resource.id, data.snapshot().pins)) << c.name;
        EXPECT_EQ(data.snapshot().pins.back().pinnedAt, clock.now()) << c.name;
        const auto& choices = data.snapshot().discoveryChoices;
        if (c.pinnedChoice) {
            EXPECT_EQ(choices, std::vector<DiscoveryChoice>{*c.pinnedChoice}) << c.name;
        } else {
            // The catalog artist's choice from the first case is still there, so one is allowed; a
            // second would mean this pin recorded one too.
            EXPECT_TRUE(choices.size() <= 1) << c.name;
        }
        EXPECT_EQ(artistPins, c.artistPins) << c.name;
    }
    // The second toggle unpins, and the artist's choice is kept with false in place of true rather
    // than removed or doubled.
    collections.togglePin(catalogArtist);
    EXPECT_FALSE(PinList::isPinned(catalogArtist.id, data.snapshot().pins));
    EXPECT_EQ(data.snapshot().discoveryChoices,
              std::vector<DiscoveryChoice>{DiscoveryChoice::artist(catalogArtist.id, false)});
}

}  // namespace
}  // namespace collections_test
}  // namespace lorvane::test
