// Applying dropped music to the queue and to local playlists, and each drop outcome with its
// log sequence and message.
#include <gtest/gtest.h>

#include <memory>

#include <QStringList>

#include "TrackDoubles.h"

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"

namespace lorvane {
namespace music_drop_test {
namespace {

// The id doubles as the title, so the songs are easy to tell apart and none has the blank title
// that the envelope's validation refuses.
Track song(const char* id) { return Track(Track::Parts{.id = ResourceID{id}, .title = id}); }
// The entry's id is random and unrelated to the song's, so a test has to take it from the stored
// entry and cannot rebuild it.
QueueEntry entry(const char* id) { return {UUID::random(), song(id)}; }

// The models as the apply operations see them, recording the edits they are asked for.
struct RecordedModels final : MusicDropModels {
    QueueState queueState;
    std::vector<LocalPlaylist> lists;
    // The edits are only written down: neither the queue nor the playlists change, so the cases of
    // a table do not depend on their order.
    std::vector<std::string> edits;

    const QueueState& queue() const override { return queueState; }
    // The ids are dropped; the text tells only whether a target was given, and none means the end
    // of the queue.
    void moveQueueEntry(const UUID&, const std::optional<UUID>& before) override {
        edits.push_back(before ? "queue.move.before" : "queue.move.end");
    }
    void addToQueue(std::vector<Track> tracks, const std::optional<UUID>&) override {
        edits.push_back("queue.add." + std::to_string(tracks.size()));
    }
    const std::vector<LocalPlaylist>& playlists() const override { return lists; }
    // Without a target the answer is true, and the cases that get here give none. With one, its
    // text must have 36 characters, the length of a UUID written with its hyphens.
    bool insertTracks(const std::vector<Track>& tracks, const UUID&, const std::optional<UUID>& before) override {
        edits.push_back("playlist.insert." + std::to_string(tracks.size()));
        return !before || before->uuidString().size() == 36;
    }
    // This returns nothing, so applyToPlaylist cannot learn from the call whether anything moved
    // and has to check the entry and the target beforehand.
    void moveEntry(const UUID&, const UUID&, const std::optional<UUID>&) override { edits.push_back("playlist.move"); }
    bool moveEntriesBefore(const std::vector<UUID>& ids, const UUID&, const std::optional<UUID>&) override {
        edits.push_back("playlist.moveBlock." + std::to_string(ids.size()));
        return true;
    }
};

struct MusicDropTest : ::testing::Test {
    RecordedModels models;
    LocalPlaylist a = test::playlist("A", {entry("a1"), entry("a2"), entry("a3")});
    LocalPlaylist b = test::playlist("B", {entry("b1")});

    void SetUp() override {
        // The models hold copies with the same entry ids, so an id read from a or b is found in
        // the models' lists.
        models.lists = {a, b};
        models.queueState.entries = {entry("q1"), entry("q2"), entry("q3")};
        // The second entry is the current one, which makes queued(0) played, queued(1) current and
        // queued(2) upcoming; the queue cases rely on these places.
        models.queueState.currentEntryID = models.queueState.entries[1].id;
    }
    const QueueEntry& queued(int i) const { return models.queueState.entries[std::size_t(i)]; }
};

TEST_F(MusicDropTest, ResolvesWhatIsStillThere) {
    const auto& queue = models.queueState;
    EXPECT_EQ(MusicDrop::resolvedTracks(MusicDrag::queueEntry(queued(0).id), queue, models.lists),
              std::vector{queued(0).track}) << "played entries resolve too";
    EXPECT_EQ(MusicDrop::resolvedTracks(MusicDrag::queueEntry(UUID::random()), queue, models.lists), std::nullopt);
    // The songs come in the order of the drag, third entry before first, and not in the playlist's
    // order.
    EXPECT_EQ(MusicDrop::resolvedTracks(MusicDrag::playlistEntries({a.entries[2].id, a.entries[0].id}, a.id), queue,
                                        models.lists),
              (std::vector{a.entries[2].track, a.entries[0].track}));
    EXPECT_EQ(MusicDrop::resolvedTracks(MusicDrag::playlistEntries({a.entries[0].id, UUID::random(), a.entries[1].id},
                                                                   a.id),
                                        queue, models.lists),
              std::nullopt) << "one entry gone: nothing, not two songs";
    // The entry exists, but in the other playlist: it is looked up only in the one the drag names.
    EXPECT_EQ(MusicDrop::resolvedTracks(MusicDrag::playlistEntry(a.entries[0].id, b.id), queue, models.lists),
              std::nullopt);
    // An empty drag gives no value instead of an empty list, so a caller has one failure to test
    // for.
    EXPECT_EQ(MusicDrop::resolvedTracks(MusicDrag::tracks({}), queue, models.lists), std::nullopt);
}

TEST_F(MusicDropTest, ApplyingToTheQueue) {
    // Only an upcoming entry can be moved; the current and the played one are refused although
    // they resolve to a song. Songs and playlist entries are added as songs, and an upcoming entry
    // put before itself still counts as applied.
    const struct {
        const char* name;
        MusicDrag drag;
        std::optional<UUID> before;
        bool result;
        std::vector<std::string> edits;
    } cases[] = {
        {"upcoming entry to the end", MusicDrag::queueEntry(queued(2).id), std::nullopt, true, {"queue.move.end"}},
        {"upcoming entry before a row", MusicDrag::queueEntry(queued(2).id), queued(2).id, true, {"queue.move.before"}},
        {"current entry", MusicDrag::queueEntry(queued(1).id), std::nullopt, false, {}},
        {"played entry", MusicDrag::queueEntry(queued(0).id), std::nullopt, false, {}},
        {"songs", MusicDrag::tracks({song("x"), song("y")}), queued(2).id, true, {"queue.add.2"}},
        {"playlist entry", MusicDrag::playlistEntry(a.entries[1].id, a.id), std::nullopt, true, {"queue.add.1"}},
        {"stale playlist entry", MusicDrag::playlistEntry(UUID::random(), a.id), std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        // The models are shared by all cases, so the record of the case before has to go first.
        models.edits.clear();
        EXPECT_EQ(MusicDrop::applyToQueue(c.drag, c.before, models), c.result) << c.name;
        // The edits are compared as well as the answer, so a refusal that had already changed
        // something would fail here.
        EXPECT_EQ(models.edits, c.edits) << c.name;
    }
}

TEST_F(MusicDropTest, ApplyingToAPlaylist) {
    // The drag's own playlist decides: entries dropped on the playlist they come from move, one by
    // moveEntry and several as a block, while anything else is inserted as songs. So the played
    // queued(0) can still be added to a playlist, though it cannot move within the queue.
    const struct {
        const char* name;
        MusicDrag drag;
        // The playlist dropped on, which may differ from the one the drag names as its source.
        UUID playlist;
        std::optional<UUID> before;
        bool result;
        std::vector<std::string> edits;
    } cases[] = {
        {"own entries move as a block", MusicDrag::playlistEntries({a.entries[0].id, a.entries[1].id}, a.id), a.id,
         a.entries[2].id, true, {"playlist.moveBlock.2"}},
        {"own entry moves", MusicDrag::playlistEntry(a.entries[0].id, a.id), a.id, a.entries[2].id, true,
         {"playlist.move"}},
        {"own entry to the end", MusicDrag::playlistEntry(a.entries[0].id, a.id), a.id, std::nullopt, true,
         {"playlist.move"}},
        {"own entry gone", MusicDrag::playlistEntry(UUID::random(), a.id), a.id, std::nullopt, false, {}},
        // Moving before something that is not in the playlist changes nothing: not "applied".
        {"own entry before a stranger", MusicDrag::playlistEntry(a.entries[0].id, a.id), a.id, b.entries[0].id, false,
         {}},
        {"another playlist's entry is copied", MusicDrag::playlistEntry(a.entries[0].id, a.id), b.id, std::nullopt, true,
         {"playlist.insert.1"}},
        {"songs", MusicDrag::tracks({song("x")}), a.id, std::nullopt, true, {"playlist.insert.1"}},
        {"queue entry adds its song", MusicDrag::queueEntry(queued(0).id), b.id, std::nullopt, true,
         {"playlist.insert.1"}},
        {"deleted playlist", MusicDrag::tracks({song("x")}), UUID::random(), std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        models.edits.clear();
        EXPECT_EQ(MusicDrop::applyToPlaylist(c.drag, c.playlist, c.before, models), c.result) << c.name;
        EXPECT_EQ(models.edits, c.edits) << c.name;
    }
}

TEST_F(MusicDropTest, EachOutcomeWithItsLogSequence) {
    const QByteArray valid = MusicDragEnvelope::encode(MusicDrag::tracks({song("x"), song("y")}));
    QByteArray version2 = valid;
    // This relies on the encoder writing no space after the colon. If the text were not found, the
    // data would stay valid and the "version 2" case would fail, as it expects a decode failure.
    version2.replace("\"version\":1", "\"version\":2");
    // Each sequence starts with the same two steps and ends with exactly one outcome. Missing,
    // oversized and wrong-version data all end as a decode failure, and a refusal by the receiver
    // as an apply failure; the oversized data is a single byte over the limit.
    const struct {
        const char* name;
        std::optional<QByteArray> data;
        bool receiverAnswer;
        std::vector<std::string> log;
        bool message;
        // Left empty, the names are the "drag.drop" ones; the playlist row cases pass their own
        // set.
        MusicDropEvents events = {};
    } cases[] = {
        {"applied", valid, true, {"drag.drop.dataReceived", "drag.drop.mainEntered", "drag.drop.applied"}, false},
        {"refused by the receiver", valid, false,
         {"drag.drop.dataReceived", "drag.drop.mainEntered", "drag.drop.apply.failure"}, true},
        {"no data", std::nullopt, true,
         {"drag.drop.dataReceived", "drag.drop.mainEntered", "drag.drop.decode.failure"}, true},
        {"too large", QByteArray(262'145, ' '), true,
         {"drag.drop.dataReceived", "drag.drop.mainEntered", "drag.drop.decode.failure"}, true},
        {"version 2", version2, true,
         {"drag.drop.dataReceived", "drag.drop.mainEntered", "drag.drop.decode.failure"}, true},
        // A sidebar playlist row names both failures alike.
        {"onto a playlist row", valid, true, {"music.drop.dataReceived", "music.drop.mainEntered", "music.drop.applied"},
         false, MusicDrop::playlistRowEvents},
        {"refused by a playlist row", valid, false,
         {"music.drop.dataReceived", "music.drop.mainEntered", "music.drop.rejected"}, true,
         MusicDrop::playlistRowEvents},
        {"unreadable on a playlist row", std::nullopt, true,
         {"music.drop.dataReceived", "music.drop.mainEntered", "music.drop.rejected"}, true,
         MusicDrop::playlistRowEvents},
    };
    for (const auto& c : cases) {
        // A new sink for each case keeps its log apart from the others.
        auto sink = std::make_shared<RecordingLogSink>();
        const Log log("DragDrop", sink);
        int received = 0;
        QStringList messages;
        // The comma counts the call and then returns the case's answer. The checks follow
        // directly, so deliver has to have finished its work, messages included, when it returns.
        MusicDrop::deliver(
            c.data, [&](const MusicDrag&) { return ++received, c.receiverAnswer; },
            [&](const QString& message) { messages << message; }, log, c.events);
        EXPECT_EQ(sink->messages(), c.log) << c.name;
        // The user sees one and the same text for every failure, and nothing after a success; only
        // the log tells the causes apart.
        EXPECT_EQ(messages, c.message ? QStringList{"This music item could not be dropped. Try again."} : QStringList())
            << c.name;
        // The receiver is called once whenever the data can be read, even if it then refuses, and
        // not at all when decoding fails. A missing value compares unequal to the valid bytes, so
        // "no data" expects 0.
        EXPECT_EQ(received, c.data == valid ? 1 : 0) << c.name;
    }

    auto sink = std::make_shared<RecordingLogSink>();
    const Log log("DragDrop", sink);
    // Acceptance needs the music type and exactly one item. It logs nothing, which is why three
    // calls leave only two messages below.
    EXPECT_TRUE(MusicDrop::negotiate(QStringList{MusicDragEnvelope::mimeType()}, 1, log));
    EXPECT_FALSE(MusicDrop::negotiate(QStringList{MusicDragEnvelope::mimeType()}, 2, log)) << "two items";
    EXPECT_FALSE(MusicDrop::negotiate(QStringList{QStringLiteral("text/plain")}, 1, log));
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"drag.drop.negotiation.rejected",
                                                           "drag.drop.negotiation.rejected"}));
}

}  // namespace
}  // namespace music_drop_test
}  // namespace lorvane
