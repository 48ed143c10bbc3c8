// The built lorvane executable as a user starts it: its options without a display, and its remote
// control on a session bus of its own (dbus-run-session), driven by the desktop's MPRIS client
// playerctl and by Lorvane's own remote interface. Each wait on the other processes is bounded.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/music/DemoCatalog.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace {

constexpr int waitMilliseconds = 10'000;

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

Finished runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished run;
    if (!process.waitForFinished(waitMilliseconds)) {
        process.kill();
        process.waitForFinished(waitMilliseconds);
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

// Asks again, a tenth of a second apart, until the answer holds or the limit passes: the other
// process answers in its own time.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (!holds()) {
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// lorvane under dbus-run-session with a data root of its own; the shell in between tells the bus
// address and then becomes lorvane, so its process id is lorvane's.
class RunningLorvane {
public:
    explicit RunningLorvane(const std::filesystem::path& dataRoot) : logFile_(dataRoot / "lorvane.log") {
        // The demo form on this machine alone, whatever the developer's environment chose.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LORVANE_DEVELOPER_TOKEN", "LORVANE_MUSIC_USER_TOKEN", "LORVANE_CLOUD_FOLDER"}) {
            environment.remove(name);
        }
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        // What lorvane prints goes to a file: a pipe nobody reads would stop it once full.
        const QString script = QStringLiteral(
            "echo \"$DBUS_SESSION_BUS_ADDRESS\"; echo $$; log=\"$1\"; shift; exec \"$0\" \"$@\" >\"$log\" 2>&1");
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("dbus-run-session"),
                       {"--", "sh", "-c", script, QStringLiteral(LORVANE_EXECUTABLE), QString::fromStdString(logFile_.string()),
                        "--data-root", QString::fromStdString(dataRoot.string())});
        address = readLine();
        pid = readLine().toLongLong();
    }
    ~RunningLorvane() {
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (!process_.waitForFinished(waitMilliseconds)) {
            process_.kill();
            process_.waitForFinished(waitMilliseconds);
        }
    }

    Finished playerctl(QStringList arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
        arguments.prepend("--player=lorvane");
        return runToEnd("playerctl", arguments, environment);
    }

    // What lorvane printed so far, for the failure messages.
    std::string printed() const { return test::ScratchFolder::read(logFile_); }

    QString address;
    qint64 pid = 0;

private:
    QString readLine() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(waitMilliseconds)) return {};
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    std::filesystem::path logFile_;
    QProcess process_;
};

TEST(LorvaneExecutableTest, HelpListsTheOptionsWithoutADisplayAndAnUnknownOptionEndsWithTwo) {
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    bare.remove("DISPLAY");
    bare.remove("WAYLAND_DISPLAY");
    bare.remove("QT_QPA_PLATFORM");

    const Finished help = runToEnd(LORVANE_EXECUTABLE, {"--help"}, bare);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("--data-root DIR")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();

    const Finished unknown = runToEnd(LORVANE_EXECUTABLE, {"--frobnicate"}, bare);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.count('\n'), 0) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains("--frobnicate")) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());
}

// Three demo songs as the queue of a session the program finds when it starts, 42 s into the first.
std::vector<Track> writeRestoredSession(const std::filesystem::path& dataRoot) {
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    const Container container = ContainerBootstrap::prepare(identifier, dataRoot);
    platform::DemoCatalog demo;
    std::vector<Track> tracks;
    std::vector<QueueEntry> entries;
    for (const platform::DemoCatalog::SongRecord& song : demo.songs) {
        if (!song.durationMillis || *song.durationMillis < 60'000 || song.isMusicVideo) continue;
        const platform::DemoCatalog::AlbumRecord* album = demo.album(song.albumID);
        tracks.push_back(Track(Track::Parts{
            .id = ResourceID{song.id, ResourceKind::song, ResourceOrigin::catalog},
            .title = song.title,
            .artist = demo.artist(song.artistID)->name,
            .album = album ? album->title : std::string(),
            .duration = static_cast<double>(*song.durationMillis) / 1000.0,
        }));
        entries.push_back(QueueEntry{UUID::random(), tracks.back()});
        if (tracks.size() == 3) break;
    }
    platform::Defaults defaults(container.preferences, identifier);
    PlaybackSessionStore store(false, std::nullopt, &defaults);
    store.save(PlaybackSession(QueueState::playingFrom(entries, 0, [](const Track&) { return true; }), 42.0,
                               Date(1.7e9)));
    return tracks;
}

TEST(LorvaneExecutableTest, TheRunningProgramAnswersADesktopMediaClientAndScriptsOnTheSessionBus) {
    for (const char* tool : {"dbus-run-session", "playerctl"}) {
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing: scripts/test installs it";
    }
    test::ScratchFolder dataRoot;
    const std::vector<Track> tracks = writeRestoredSession(dataRoot.path());
    ASSERT_EQ(tracks.size(), 3u);
    RunningLorvane lorvane(dataRoot.path());
    ASSERT_FALSE(lorvane.address.isEmpty()) << "dbus-run-session did not start";

    // Start-up runs under the sanitizers: the first answers may take a few seconds.
    ASSERT_TRUE(eventually([&] { return lorvane.playerctl({"-l"}).out.split('\n').contains("lorvane"); },
                           std::chrono::seconds(30)))
        << "lorvane registered nothing on the session bus:\n" << lorvane.printed();
    ASSERT_TRUE(eventually([&] { return lorvane.playerctl({"status"}).out == "Paused"; }, std::chrono::seconds(20)))
        << "the restored session never showed:\n" << lorvane.printed();
    EXPECT_EQ(lorvane.playerctl({"metadata", "xesam:title"}).out.toStdString(), tracks[0].title);
    EXPECT_EQ(lorvane.playerctl({"metadata", "xesam:artist"}).out.toStdString(), tracks[0].artist);
    EXPECT_EQ(lorvane.playerctl({"metadata", "mpris:length"}).out.toLongLong(),
              std::llround(*tracks[0].duration * 1'000'000));
    EXPECT_DOUBLE_EQ(lorvane.playerctl({"position"}).out.toDouble(), 42.0);

    EXPECT_EQ(lorvane.playerctl({"play-pause"}).exitCode, 0);
    EXPECT_TRUE(eventually([&] { return lorvane.playerctl({"status"}).out == "Playing"; }, std::chrono::seconds(5)));
    EXPECT_GE(lorvane.playerctl({"position"}).out.toDouble(), 42.0) << "play resumes the restored position";
    EXPECT_EQ(lorvane.playerctl({"next"}).exitCode, 0);
    EXPECT_TRUE(eventually([&] { return lorvane.playerctl({"metadata", "xesam:title"}).out.toStdString() == tracks[1].title; },
                           std::chrono::seconds(5)));
    EXPECT_LT(lorvane.playerctl({"position"}).out.toDouble(), 10.0);

    QDBusConnection bus = QDBusConnection::connectToBus(lorvane.address, "lorvane-executable-test");
    ASSERT_TRUE(bus.isConnected());
    auto perform = [&](std::uint32_t code) {
        QDBusMessage call = QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.lorvane", "/org/mpris/MediaPlayer2",
                                                           "org.lorvane.Lorvane.Remote", "Perform");
        call << static_cast<uint>(code);
        return bus.call(call, QDBus::Block, waitMilliseconds);
    };
    const QDBusMessage playPause = perform(0x506C5073);  // 'PlPs'
    EXPECT_EQ(playPause.type(), QDBusMessage::ReplyMessage) << playPause.errorMessage().toStdString();
    EXPECT_TRUE(eventually([&] { return lorvane.playerctl({"status"}).out == "Paused"; }, std::chrono::seconds(5)));
    const QDBusMessage unknown = perform(0x686F6F6B);  // 'hook', no command
    EXPECT_EQ(unknown.errorName(), "org.lorvane.Lorvane.Remote.Error.Minus1708");
    QDBusConnection::disconnectFromBus("lorvane-executable-test");
}

}  // namespace
}  // namespace lorvane
