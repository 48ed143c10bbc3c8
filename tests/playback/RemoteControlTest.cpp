// Remote control: commands wait for start-up, then go through the command policy to the
// playback model; and the same over the session bus, on a private bus the test starts.
#include <gtest/gtest.h>

#include <functional>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QTemporaryDir>

#include "LorvaneCore/playback/RemoteRefusal.h"
#include "Lorvane/playback/RemoteControl.h"
#include "Platform/remote/ScriptingBridge.h"
#include "PlaybackTestSupport.h"
#include "support/PrivateBus.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::testing {
namespace remote_control_test {
namespace {

// Tests remote commands on two levels: straight into the remote control, and as messages of a
// client on a private bus. On the bus, a call goes from the client's connection through the bridge
// to the remote control, and from there to the playback model, while status and seek signals come
// back the same way. The bus tests start the bridge, install the remote control and mark it ready;
// commands that arrive earlier wait. Bus traffic needs the real event loop and playback the manual
// executor, so waiting for an answer drives both.
class RemoteControlTest : public PlaybackTest {
protected:
    // The refusal's message, or "" when the command went through.
    std::string perform(RemoteCommand command) {
        // Remote control must be marked ready first: otherwise the command keeps waiting and run()
        // fails on the unfinished task. Only refusals become text; another exception leaves the
        // body.
        std::string result;
        auto body = [this, command, &result]() -> async::Task<void> {
            try {
                co_await remote.perform(command);
            } catch (const RemoteRefusal& refusal) {
                result = refusal.message();
            }
        };
        run(body);
        return result;
    }

    // Built on the base fixture's playback model, which is complete by then and outlives it.
    RemoteControl remote{playback};
};

TEST_F(RemoteControlTest, CommandsWaitUntilStartUpIsOverAndRunInArrivalOrder) {
    play(queueOf(songs(3), 0));
    std::vector<std::string> done;
    auto next = [&]() -> async::Task<void> {
        co_await remote.perform(RemoteCommand::nextTrack);
        done.push_back("next");
    };
    auto pause = [&]() -> async::Task<void> {
        co_await remote.perform(RemoteCommand::playPause);
        done.push_back("pause");
    };
    // The handles are dropped on purpose: the commands cannot finish yet, so the tests follow them
    // through `done` and waitingCount().
    async::spawn(executor, next);
    async::spawn(executor, pause);
    executor.runUntilIdle();
    EXPECT_EQ(remote.waitingCount(), 2u);
    // Still s1: a waiting command must have no effect.
    EXPECT_EQ(controller.nowPlaying()->id, songID("s1"));
    remote.markReady();
    executor.runUntilIdle();
    EXPECT_EQ(done, (std::vector<std::string>{"next", "pause"}));
    // One step from s1, then a pause. The other order would end on s2 as well, which is why `done`
    // is compared too.
    EXPECT_EQ(controller.nowPlaying()->id, songID("s2"));
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(RemoteControlTest, BackRestartsASongPlayedLongerThanThreeSecondsAndRefusalsCarryTheirMessages) {
    remote.markReady();
    // Ready but with an empty queue, so the command is refused rather than left waiting.
    EXPECT_EQ(perform(RemoteCommand::play), "Lorvane has nothing to play.");
    play(queueOf(songs(2), 1));
    // 10 s is over the limit of three, so going back returns to the start of s2 instead of to s1.
    advance(10);
    EXPECT_EQ(perform(RemoteCommand::backTrack), "");
    executor.runUntilIdle();
    EXPECT_EQ(controller.nowPlaying()->id, songID("s2"));
    EXPECT_DOUBLE_EQ(player.playbackTime(), 0);
    // The restart set the position to 0, so now only 2 s have been played and the same command
    // moves to s1.
    advance(2);
    EXPECT_EQ(perform(RemoteCommand::backTrack), "");
    EXPECT_EQ(controller.nowPlaying()->id, songID("s1"));
    // Taken away while s1 is playing, so playPause below amounts to a pause.
    access.setCanPlay(false);
    EXPECT_EQ(perform(RemoteCommand::play), "Lorvane cannot play Apple Music right now.");
    EXPECT_EQ(perform(RemoteCommand::playPause), "") << "pausing needs no access";
    EXPECT_EQ(remote.playerState(), RemotePlayerState::paused);
}

// The service and the client live in this one thread. A blocking call would stop the bridge from
// ever answering, so calls are sent asynchronously and awaited by spinning.
class RemoteBusTest : public RemoteControlTest {
protected:
    // Sends the call and spins until its answer came, running the playback tasks meanwhile.
    QDBusMessage call(QDBusMessage message) {
        QDBusPendingCall pending = client.asyncCall(message, realIOLimit.count());
        // Draining the executor in the condition is what lets a command proceed between two rounds
        // of the event loop.
        bool answered = spinUntil([&] {
            executor.runUntilIdle();
            return pending.isFinished();
        }, realIOLimit);
        // An expectation, since a fatal assertion cannot be used in a method that returns a value.
        EXPECT_TRUE(answered);
        return pending.reply();
    }
    // Only builds the message; the caller appends arguments in the order and with the types the
    // method expects.
    QDBusMessage method(const char* interface, const char* name) {
        return QDBusMessage::createMethodCall(service, "/org/mpris/MediaPlayer2", interface, name);
    }
    QVariant property(const char* interface, const char* name) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, "/org/mpris/MediaPlayer2",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString(interface) << QString(name);
        QDBusMessage reply = call(get);
        // An error gives an invalid QVariant, which reads as false, 0 or an empty string.
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    // Declared before the connections made from it, so it is still there when they are torn down.
    PrivateBus bus;
    QString service = platform::ScriptingBridge::busName("org.lorvane.Lorvane.dev");
    // The client and the service have a connection each, so calls and signals really pass through
    // the bus.
    QDBusConnection client = bus.connect("lorvane-client");
    platform::ScriptingBridge bridge{bus.connect("lorvane-service"), service, executor, Log("Remote", logSink)};
};

TEST_F(RemoteBusTest, AClientDrivesPlayPauseAndNextAndReadsThePlaybackStatus) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    EXPECT_EQ(service, "org.mpris.MediaPlayer2.lorvane.dev");
    play(queueOf(songs(3), 0));

    // Sent before a remote control is installed, so the bridge has nobody to pass it to and must
    // hold it.
    QDBusPendingCall early = client.asyncCall(method("org.mpris.MediaPlayer2.Player", "PlayPause"), realIOLimit.count());
    // Waits until the call has reached the bridge. Only then does an unfinished reply mean that it
    // is being held, not that it is still under way.
    ASSERT_TRUE(spinUntil([&] {
        executor.runUntilIdle();
        return bridge.waitingCount() == 1;
    }, realIOLimit));
    EXPECT_FALSE(early.isFinished()) << "the reply waits until remote control is ready";
    bridge.installRemoteControl(remote);
    remote.markReady();
    ASSERT_TRUE(spinUntil([&] {
        executor.runUntilIdle();
        return early.isFinished();
    }, realIOLimit));
    // The held call is carried out once and then answered: the playing queue is now paused.
    EXPECT_FALSE(early.isError()) << early.error().message().toStdString();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_EQ(property("org.mpris.MediaPlayer2.Player", "PlaybackStatus").toString(), "Paused");

    // The same method toggles back, so the status read next is "Playing".
    EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "PlayPause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(property("org.mpris.MediaPlayer2.Player", "PlaybackStatus").toString(), "Playing");
    EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Next")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(controller.nowPlaying()->id, songID("s2"));
    // A map nested in a variant arrives still marshalled; qdbus_cast unpacks it.
    QVariantMap metadata = qdbus_cast<QVariantMap>(property("org.mpris.MediaPlayer2.Player", "Metadata"));
    EXPECT_EQ(metadata.value("xesam:title").toString(), "Title s2");
    EXPECT_EQ(property("org.lorvane.Lorvane.Remote", "PlayerState").toUInt(), 0x6B505350u);
    EXPECT_EQ(property("org.mpris.MediaPlayer2", "Identity").toString(), "Lorvane");
    EXPECT_EQ(property("org.mpris.MediaPlayer2.Player", "CanSeek").toBool(), true) << "a song with a length";
}

// What a desktop client hears: the changes of status, song and abilities, and the seeks.
class BusSignals final : public QObject {
    Q_OBJECT

public:
    // In microseconds, the unit of positions on the bus: 30 s arrives as 30'000'000.
    std::vector<qlonglong> seeks;
    // One item per signal that carried values; a signal that only invalidates adds none.
    std::vector<QVariantMap> changes;
    // In the order they were heard: "seek <microseconds>", "title <title>" or "withdrawn" (the
    // title invalidated, to be read again).
    std::vector<std::string> heard;

public slots:
    void seeked(qlonglong position) {
        seeks.push_back(position);
        heard.push_back("seek " + std::to_string(position));
    }
    void propertiesChanged(const QString&, const QVariantMap& changed, const QStringList& invalidated) {
        // Noted before the new values, so a signal that did both would record the withdrawal
        // first.
        if (invalidated.contains("Metadata")) heard.push_back("withdrawn");
        if (changed.isEmpty()) return;
        changes.push_back(changed);
        // Without metadata in the signal the title is empty and `heard` stays as it is, so a
        // change of status alone does not disturb the order of titles and seeks.
        const QString title = qdbus_cast<QVariantMap>(changed.value("Metadata")).value("xesam:title").toString();
        if (!title.isEmpty()) heard.push_back("title " + title.toStdString());
    }
};

// Subscribes `heard` to the player's seeks and property changes.
bool listen(QDBusConnection& client, const QString& service, BusSignals& heard) {
    const QString path = "/org/mpris/MediaPlayer2";
    // QDBusConnection finds the slots by name, which is why BusSignals is a Q_OBJECT and the moc
    // output is included at the end. The answer is true only if both subscriptions succeed.
    return client.connect(service, path, "org.mpris.MediaPlayer2.Player", "Seeked", &heard, SLOT(seeked(qlonglong))) &&
           client.connect(service, path, "org.freedesktop.DBus.Properties", "PropertiesChanged", &heard,
                          SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

// A second program (the demo beside an account) answers the desktop too, on the name with its
// instance's suffix; the first keeps the name the desktop knows.
TEST_F(RemoteBusTest, ASecondInstanceAnswersOnTheNameWithItsInstanceSuffix) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    EXPECT_EQ(bridge.offeredName(), service);
    // Asks for the same name on a connection of its own; the first bridge already owns it.
    platform::ScriptingBridge second{bus.connect("lorvane-second"), service, executor, Log("Remote", logSink)};
    int raised = 0;
    second.raise = [&] { ++raised; };
    ASSERT_TRUE(second.start());
    // The suffix is the process id, the same for both bridges here, but only the second one needs
    // it.
    const QString instance = service + ".instance" + QString::number(QCoreApplication::applicationPid());
    EXPECT_EQ(second.offeredName(), instance);
    // Addressed to the suffixed name, so the count shows that the call reached the second bridge.
    const QDBusMessage reply =
        call(QDBusMessage::createMethodCall(instance, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2", "Raise"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(bridge.offeredName(), service);
}

TEST_F(RemoteBusTest, ClientsHearChangesAndSeeksAndReadThePositionFromThePlayer) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    BusSignals heard;
    ASSERT_TRUE(listen(client, service, heard));
    // The bridge is told of jumps by the test, as it does not listen to the controller itself.
    // With `heard` as the context, the connection ends when `heard` goes.
    QObject::connect(&controller, &MusicPlaybackController::playbackTimeJumped, &heard, [&] { bridge.positionDidJump(); });
    bridge.installRemoteControl(remote);
    remote.markReady();
    EXPECT_EQ(property("org.mpris.MediaPlayer2.Player", "CanGoNext").toBool(), false) << "nothing to play yet";

    play(queueOf(songs(3), 0));
    // This test does not connect changes of song to the bridge, so it reports the new state by
    // hand.
    bridge.stateDidChange();
    // The seek goes out first and the title after it, each a message of its own.
    ASSERT_TRUE(spinUntil([&] { return !heard.changes.empty() && !heard.seeks.empty(); }, realIOLimit));
    // Refers into a vector that grows as signals arrive, so it is read before the event loop spins
    // again.
    const QVariantMap& changed = heard.changes.back();
    EXPECT_EQ(changed.value("PlaybackStatus").toString(), "Playing");
    EXPECT_EQ(changed.value("CanGoNext").toBool(), true);
    EXPECT_EQ(changed.value("CanPause").toBool(), true);
    EXPECT_EQ(qdbus_cast<QVariantMap>(changed.value("Metadata")).value("xesam:title").toString(), "Title s1");
    EXPECT_EQ(heard.seeks, std::vector<qlonglong>{0}) << "a new song's own position, 0, before its title";

    advance(10);
    // 10 s of playing are 10'000'000 microseconds. No signal announced them: the position is read
    // from the player when asked for.
    EXPECT_EQ(property("org.mpris.MediaPlayer2.Player", "Position").toLongLong(), 10'000'000);
    playback.seek(30);
    executor.runUntilIdle();
    ASSERT_TRUE(spinUntil([&] { return heard.seeks.size() > 1; }, realIOLimit));
    // The 10 s of ordinary playing sent nothing; only the jump to 30 s was added.
    EXPECT_EQ(heard.seeks, (std::vector<qlonglong>{0, 30'000'000}));
    EXPECT_EQ(property("org.mpris.MediaPlayer2.Player", "Position").toLongLong(), 30'000'000);
    const std::size_t changesBefore = heard.changes.size();
    bridge.stateDidChange();
    // Proving that nothing arrives uses up the whole limit, so it is a short one.
    EXPECT_FALSE(spinUntil([&] { return heard.changes.size() > changesBefore; }, std::chrono::milliseconds(50)))
        << "nothing changed, nothing announced";
}

// A listener on the bus shows the title it holds with each position it hears, and counts on from
// the last position it heard, as `playerctl --follow` does. At a change of song the old title is
// withdrawn, the new song's own position goes out next (also when it is 0 and nothing would seem
// to have moved), and its title last: the listener never shows the new title with the old song's
// position, nor the old title with the new song's.
TEST_F(RemoteBusTest, ANewSongsPositionGoesOutBetweenTheOldTitlesWithdrawalAndTheNewTitle) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    BusSignals heard;
    ASSERT_TRUE(listen(client, service, heard));
    bridge.installRemoteControl(remote);
    remote.markReady();
    // Lets the bridge hear of each change of song at the moment it happens, which the order tested
    // here depends on.
    QObject::connect(&controller, &MusicPlaybackController::nowPlayingChanged, &heard, [&] { bridge.stateDidChange(); });
    play(queueOf(songs(4), 0));
    bridge.stateDidChange();
    // Each case goes on from where the one before ended, s1 to s2 to s3 to s4, so they cannot be
    // reordered or run alone.
    const struct {
        const char* change;
        std::function<void()> act;
        const char* title;
    } changes[] = {
        {"Next while paused 40 s in",
         [&] {
             advance(40);
             EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Pause")).type(), QDBusMessage::ReplyMessage);
             ASSERT_EQ(property("org.mpris.MediaPlayer2.Player", "Position").toLongLong(), 40'000'000);
             // Lets announcements from before the change come in and then clears them, so that the
             // list compared below starts with the change itself.
             ASSERT_TRUE(spinUntil([&] { return !heard.heard.empty(); }, realIOLimit));
             heard.heard.clear();
             EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Next")).type(), QDBusMessage::ReplyMessage);
         },
         "Title s2"},
        {"Next while playing 20 s in",
         [&] {
             // The first case left s2 paused at 0, so it has to be started before 20 s can pass.
             EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Play")).type(), QDBusMessage::ReplyMessage);
             advance(20);
             ASSERT_TRUE(spinUntil([&] { return !heard.heard.empty(); }, realIOLimit));
             heard.heard.clear();
             EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Next")).type(), QDBusMessage::ReplyMessage);
         },
         "Title s3"},
        {"the song's end while playing", [&] { heard.heard.clear(); advance(181); }, "Title s4"},
    };
    // In the last case 181 s carry the 180 s song past its end, and the next song is still
    // announced at 0, its own start.
    for (const auto& c : changes) {
        c.act();
        executor.runUntilIdle();
        const std::string title = std::string("title ") + c.title;
        // The title is the last of the three messages and the bus keeps a sender's order, so once
        // it is here the other two are as well.
        ASSERT_TRUE(spinUntil([&] { return std::find(heard.heard.begin(), heard.heard.end(), title) != heard.heard.end(); },
                              realIOLimit))
            << c.change;
        // Compares the whole list, so an extra message, such as a second seek or the old title
        // again, fails too.
        EXPECT_EQ(heard.heard, (std::vector<std::string>{"withdrawn", "seek 0", title})) << c.change;
    }
}

TEST_F(RemoteBusTest, ClientsMoveThePositionAsTheScrubberDoesAndHearWhereItLanded) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    BusSignals heard;
    // Subscribes to seeks alone, since this test compares only positions.
    ASSERT_TRUE(client.connect(service, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", "Seeked", &heard,
                               SLOT(seeked(qlonglong))));
    QObject::connect(&controller, &MusicPlaybackController::playbackTimeJumped, &heard, [&] { bridge.positionDidJump(); });
    bridge.installRemoteControl(remote);
    remote.markReady();
    EXPECT_FALSE(property("org.mpris.MediaPlayer2.Player", "CanSeek").toBool()) << "no song yet";

    play(queueOf(songs(3), 0));
    bridge.stateDidChange();
    EXPECT_TRUE(property("org.mpris.MediaPlayer2.Player", "CanSeek").toBool());
    advance(10);
    // The path that names the current song; SetPosition must send it back, so that a late request
    // cannot move a different song.
    const QString track =
        qdbus_cast<QVariantMap>(property("org.mpris.MediaPlayer2.Player", "Metadata")).value("mpris:trackid")
            .value<QDBusObjectPath>().path();
    // An offset from the current position; negative goes back.
    auto seek = [&](qlonglong offset) {
        QDBusMessage message = method("org.mpris.MediaPlayer2.Player", "Seek");
        message << offset;
        return call(message).type();
    };
    auto setPosition = [&](const QString& path, qlonglong position) {
        QDBusMessage message = method("org.mpris.MediaPlayer2.Player", "SetPosition");
        // The wrapper makes the path travel as an object path; a QString would give the call
        // another signature.
        message << QVariant::fromValue(QDBusObjectPath(path)) << position;
        return call(message).type();
    };
    auto position = [&] { return property("org.mpris.MediaPlayer2.Player", "Position").toLongLong(); };
    struct Step {
        const char* name;
        std::function<QDBusMessage::MessageType()> act;
        qlonglong position;  // microseconds after it
    };
    // The steps build on one another from 10 s: plus 20 gives 30, minus 60 stops at 0, and then 90
    // is set. The last three are ignored and leave 90: a foreign path, 181 s in a song of 180 s,
    // and a negative position. The clocks stand still throughout, so the position changes by
    // seeking alone.
    const Step steps[] = {
        {"forward by 20 s", [&] { return seek(20'000'000); }, 30'000'000},
        {"back past the start", [&] { return seek(-60'000'000); }, 0},
        {"to 90 s of this song", [&] { return setPosition(track, 90'000'000); }, 90'000'000},
        {"to a position meant for another song", [&] { return setPosition(track + "00", 10'000'000); }, 90'000'000},
        {"past the song's end", [&] { return setPosition(track, 181'000'000); }, 90'000'000},
        {"to a negative position", [&] { return setPosition(track, -1); }, 90'000'000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A position that is ignored still gets an ordinary reply, not an error.
        EXPECT_EQ(step.act(), QDBusMessage::ReplyMessage);
        executor.runUntilIdle();
        EXPECT_EQ(position(), step.position);
    }
    // The first song's own position when it was announced, then each move that landed, once.
    ASSERT_TRUE(spinUntil([&] { return heard.seeks.size() >= 4; }, realIOLimit));
    EXPECT_EQ(heard.seeks, (std::vector<qlonglong>{0, 30'000'000, 0, 90'000'000}));

    // 90 s plus 100 s is 190 s, beyond the song's 180 s. Seek moves on to the next song here,
    // whereas SetPosition ignored a target past the end.
    EXPECT_EQ(seek(100'000'000), QDBusMessage::ReplyMessage);
    executor.runUntilIdle();
    EXPECT_EQ(controller.nowPlaying()->id, songID("s2")) << "seeking past the end plays the next song";
}

TEST_F(RemoteBusTest, UnknownCodesAndRefusalsArriveAsErrorsThatCarryTheirNumbers) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    bridge.installRemoteControl(remote);
    remote.markReady();
    QDBusMessage hook = method("org.lorvane.Lorvane.Remote", "Perform");
    // The cast fixes the argument's type on the bus as an unsigned 32-bit number.
    hook << static_cast<uint>(0x686F6F6B);
    QDBusMessage unknown = call(hook);
    // A bus error name cannot contain a minus sign, so the number's sign is spelled out in it.
    EXPECT_EQ(unknown.errorName(), "org.lorvane.Lorvane.Remote.Error.Minus1708");
    QDBusMessage next = method("org.lorvane.Lorvane.Remote", "Perform");
    next << static_cast<uint>(0x4E657874);
    // This code is known, but the queue is empty: the refusal has another number and carries the
    // message a direct caller would get.
    QDBusMessage refused = call(next);
    EXPECT_EQ(refused.errorName(), "org.lorvane.Lorvane.Remote.Error.Minus10000");
    EXPECT_EQ(refused.errorMessage(), "Lorvane has nothing to play.");
    EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Pause")).type(), QDBusMessage::ReplyMessage)
        << "pausing a player that does not play changes nothing";
    // Stop gives the same error as the unknown code above.
    EXPECT_EQ(call(method("org.mpris.MediaPlayer2.Player", "Stop")).errorName(),
              "org.lorvane.Lorvane.Remote.Error.Minus1708");
    EXPECT_EQ(property("org.lorvane.Lorvane.Remote", "PlayerState").toUInt(), 0x6B505353u);
}

// Both the name and this instance's own are taken (by two bridges of this one process).
TEST_F(RemoteBusTest, AnInstanceThatCannotOwnEitherNameGoesOn) {
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    ASSERT_TRUE(bridge.start());
    platform::ScriptingBridge second{bus.connect("lorvane-second"), service, executor, Log("Remote", logSink)};
    // Takes the suffixed name, since the first bridge holds the plain one.
    ASSERT_TRUE(second.start());
    platform::ScriptingBridge third{bus.connect("lorvane-third"), service, executor, Log("Remote", logSink)};
    // All three bridges share a process id, so the third finds its suffixed name taken as well;
    // start() answers false and no name is offered.
    EXPECT_FALSE(third.start());
    EXPECT_TRUE(third.offeredName().isEmpty());
    // Qt keeps named connections in a table for the whole process until they are disconnected by
    // name.
    QDBusConnection::disconnectFromBus("lorvane-third");
    QDBusConnection::disconnectFromBus("lorvane-second");
}

}  // namespace
}  // namespace remote_control_test
}  // namespace lorvane::testing

#include "RemoteControlTest.moc"

