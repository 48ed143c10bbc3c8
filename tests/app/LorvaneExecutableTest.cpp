// The built lorvane executable as a user starts it: its options without a display, and its remote
// control on a session bus of its own (dbus-run-session), driven by the desktop's MPRIS client
// playerctl and by Lorvane's own remote interface. Each wait on the other processes is bounded.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/music/DemoCatalog.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace lorvane_executable_test {
namespace {

// Long enough for a sanitizer build on a loaded machine; every wait ends as soon as it can.
constexpr std::chrono::milliseconds waitLimit = std::chrono::seconds(60);

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

std::vector<std::string> texts(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& text : list) result.push_back(text.toStdString());
    return result;
}

Finished runToEnd(const QString& program, const QStringList& arguments, test::ChildEnvironment environment) {
    test::ChildProcess process(program.toStdString(), {.arguments = texts(arguments), .environment = std::move(environment)});
    Finished run;
    if (!process.wait(waitLimit)) return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromStdString(process.output()).trimmed();
    run.err = QString::fromStdString(process.errors()).trimmed();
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
    // variables: set in lorvane's environment besides the rest.
    explicit RunningLorvane(const std::filesystem::path& dataRoot, const QStringList& more = {},
                            const std::vector<std::pair<std::string, std::string>>& variables = {})
        : logFile_(dataRoot / "lorvane.log"),
          errorFile_(dataRoot / "lorvane.err"),
          runtime_(dataRoot / "runtime"),
          process_("dbus-run-session", options(dataRoot, more, variables)) {
        address = QString::fromStdString(process_.readLine(waitLimit).value_or(""));
        pid = QString::fromStdString(process_.readLine(waitLimit).value_or("")).toLongLong();
    }
    ~RunningLorvane() {
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
        process_.finish(waitLimit);
    }

    Finished playerctl(QStringList arguments) const {
        arguments.prepend("--player=lorvane");
        return runToEnd("playerctl", arguments,
                        test::ChildEnvironment::inherited().set("DBUS_SESSION_BUS_ADDRESS", address.toStdString()));
    }

    // What lorvane printed so far, for the failure messages.
    std::string printed() const { return test::ScratchFolder::read(logFile_) + test::ScratchFolder::read(errorFile_); }
    // What it wrote on stdout.
    std::string output() const { return test::ScratchFolder::read(logFile_); }
    // Its lines on stderr, but those of the offscreen platform, which a desktop's display has not.
    QStringList errors() const {
        QStringList lines = QString::fromStdString(test::ScratchFolder::read(errorFile_)).split('\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return line.startsWith("This plugin does not support"); });
        return lines;
    }
    // Sends `signal` and waits for the program to end: how long that took, none when it did not end.
    std::optional<std::chrono::milliseconds> terminate(int signal = SIGTERM) {
        const auto sent = std::chrono::steady_clock::now();
        ::kill(static_cast<pid_t>(pid), signal);
        if (!process_.wait(waitLimit)) return std::nullopt;
        pid = 0;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    }
    // The program's exit status once it ended (passed on by the session bus's runner); -1 when a
    // signal ended it.
    int exitCode() const { return process_.exitCode(); }

    QString address;
    qint64 pid = 0;

private:
    // The session bus's runner: its shell tells the bus address and its own process id, then
    // becomes lorvane. What lorvane prints goes to files: a pipe nobody reads would stop it once full.
    test::ChildProcess::Options options(const std::filesystem::path& dataRoot, const QStringList& more,
                                        const std::vector<std::pair<std::string, std::string>>& variables) const {
        // The demo form on this machine alone, whatever the developer's environment chose.
        test::ChildEnvironment environment = test::ChildEnvironment::inherited();
        for (const char* name : {"LORVANE_DEVELOPER_TOKEN", "LORVANE_MUSIC_USER_TOKEN", "LORVANE_CLOUD_FOLDER",
                                 "LORVANE_DEMO_LIBRARY_SONGS"}) {
            environment.remove(name);
        }
        for (const auto& [name, value] : variables) environment.set(name, value);
        environment.set("QT_QPA_PLATFORM", "offscreen");
        // A desktop session's own runtime folder, as a user's login has.
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        environment.set("XDG_RUNTIME_DIR", runtime_.string());
        const std::string script =
            "echo \"$DBUS_SESSION_BUS_ADDRESS\"; echo $$; log=\"$1\"; err=\"$2\"; shift 2; "
            "exec \"$0\" \"$@\" >\"$log\" 2>\"$err\"";
        std::vector<std::string> arguments{"--", "sh", "-c", script, LORVANE_EXECUTABLE, logFile_.string(),
                                           errorFile_.string(), "--data-root", dataRoot.string()};
        for (const std::string& argument : texts(more)) arguments.push_back(argument);
        return {.arguments = std::move(arguments),
                .environment = std::move(environment),
                .output = test::ChildProcess::Output::lines,
                .errors = test::ChildProcess::Output::discard};
    }

    std::filesystem::path logFile_;
    std::filesystem::path errorFile_;
    std::filesystem::path runtime_;
    test::ChildProcess process_;
};

TEST(LorvaneExecutableTest, HelpListsTheOptionsWithoutADisplayAndAnUnknownOptionEndsWithTwo) {
    test::ChildEnvironment bare = test::ChildEnvironment::inherited();
    bare.remove("DISPLAY").remove("WAYLAND_DISPLAY").remove("QT_QPA_PLATFORM");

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

// A value an option does not take ends the run with 2 and one line naming it, before the program
// needs a display: it has none here, and a run that went on to build its application would abort.
TEST(LorvaneExecutableTest, AnOptionsBadValueEndsTheRunWithTwoBeforeAnyWindow) {
    test::ScratchFolder scratch;
    const QString png = QString::fromStdString((scratch.path() / "out.png").string());
    test::ChildEnvironment bare = test::ChildEnvironment::inherited();
    bare.remove("DISPLAY").remove("WAYLAND_DISPLAY").set("QT_QPA_PLATFORM", "xcb");
    struct Case {
        QStringList arguments;
        QString named;  // what the line names
    };
    const Case cases[] = {
        {{"--snapshot-output=" + png, "--scene=nope"}, "--scene=nope"},
        {{"--snapshot-output=" + png, "--background=bogus"}, "--background=bogus"},
        {{"--snapshot-output=" + png, "--snapshot-width=wide"}, "--snapshot-width=wide"},
        {{"--snapshot-output=" + png, "--snapshot-height=100"}, "--snapshot-height=100"},
        {{"--snapshot-output=" + png, "--snapshot-locale=nope"}, "--snapshot-locale=nope"},
        {{"--snapshot-output=" + png, "--snapshot-icon=/nowhere/icon.png"}, "/nowhere/icon.png"},
        {{"--snapshot-output=" + png, "--scene=home", "--preview-window"}, "--preview-window"},
        {{"--snapshot-bottom"}, "--snapshot-output=FILE.png"},
        {{"--scene=album"}, "--scene"},
        {{"--log", "/proc/lorvane/lorvane.log"}, "/proc/lorvane/lorvane.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished run = runToEnd(LORVANE_EXECUTABLE, c.arguments, bare);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "out.png"));
}

// The program as started from a terminal, on this machine alone: no display of the developer's, no
// tokens, no cloud folder, no session bus.
test::ChildEnvironment terminalEnvironment() {
    test::ChildEnvironment environment = test::ChildEnvironment::inherited();
    for (const char* name : {"LORVANE_DEVELOPER_TOKEN", "LORVANE_MUSIC_USER_TOKEN", "LORVANE_CLOUD_FOLDER",
                             "DBUS_SESSION_BUS_ADDRESS"}) {
        environment.remove(name);
    }
    environment.set("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

TEST(LorvaneExecutableTest, ADataRootThatCannotHoldTheContainerEndsTheStartWithTwoAndSaysWhereAndWhy) {
    test::ScratchFolder scratch;
    const std::filesystem::path file = scratch.path() / "a-file";
    test::ScratchFolder::write(file, "kept");
    struct Case {
        const char* name;
        QStringList arguments;
        std::string named;  // what the line names
    };
    const Case cases[] = {
        {"a file", {"--data-root", QString::fromStdString(file.string())}, file.string()},
        {"under a file", {"--data-root=" + QString::fromStdString((file / "inner").string())}, file.string()},
        {"under /proc", {"--data-root", "/proc/lorvane-data"}, "/proc/lorvane-data"},
        {"given twice",
         {"--data-root", QString::fromStdString(scratch.path().string()), "--data-root",
          QString::fromStdString(scratch.path().string())},
         "--data-root"},
        {"given empty", {"--data-root="}, "--data-root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = runToEnd(LORVANE_EXECUTABLE, c.arguments, terminalEnvironment());
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromStdString(c.named))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_EQ(test::ScratchFolder::read(file), "kept");
}

TEST(LorvaneExecutableTest, AContainerLockThatCannotBeTakenEndsTheStartWithoutTouchingTheStore) {
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& lock)> make;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& lock) { std::filesystem::create_directory(lock); }},
        {"a symbolic link", [](const std::filesystem::path& lock) { std::filesystem::create_symlink("elsewhere", lock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dataRoot;
        // A run without tokens locks the demo's container, the one it uses.
        const std::filesystem::path container = DataHome::demo(dataRoot.path(), identifier) / identifier;
        std::filesystem::create_directories(container);
        c.make(container / "instance.lock");
        const Finished run = runToEnd(LORVANE_EXECUTABLE, {"--data-root", QString::fromStdString(dataRoot.path().string())},
                                      terminalEnvironment());
        EXPECT_NE(run.exitCode, 0) << run.err.toStdString();
        EXPECT_NE(run.exitCode, -1) << "the program did not end: " << run.err.toStdString();
        // Beside Qt's own notes on the environment (a runtime folder the test machine lacks).
        const QStringList ours = run.err.split('\n').filter(QRegularExpression("^Lorvane: "));
        ASSERT_EQ(ours.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(ours[0].contains("locked")) << run.err.toStdString();
        EXPECT_FALSE(std::filesystem::exists(container / "Library")) << "the container was opened";
        for (const char* name : {"instance.lock", "Library"}) {
            EXPECT_FALSE(std::filesystem::exists(dataRoot.path() / identifier / name)) << "the account's container holds " << name;
        }
    }
}

TEST(LorvaneExecutableTest, InstallPutsAStrippedProgramInPlace) {
    const QString cmake = QStandardPaths::findExecutable("cmake");
    const QString readelf = QStandardPaths::findExecutable("readelf");
    if (cmake.isEmpty() || readelf.isEmpty()) GTEST_SKIP() << "cmake or readelf is not installed";
    test::ScratchFolder prefix;
    test::ChildProcess install(cmake.toStdString(), {.arguments = {"--install", LORVANE_BINARY_DIR, "--prefix",
                                                                   prefix.path().string(), "--component", "program"},
                                                     .output = test::ChildProcess::Output::merged});
    // Copying a sanitizer build's program takes a while on a loaded disk.
    ASSERT_TRUE(install.wait(std::chrono::minutes(2))) << "cmake --install did not end";
    ASSERT_EQ(install.exitCode(), 0) << install.output();
    const std::filesystem::path installed = prefix.path() / "bin" / "lorvane";
    ASSERT_TRUE(std::filesystem::exists(installed));
    EXPECT_LT(std::filesystem::file_size(installed), std::filesystem::file_size(LORVANE_EXECUTABLE));

    const Finished sections = runToEnd(readelf, {"--section-headers", "--wide", QString::fromStdString(installed.string())},
                                       test::ChildEnvironment::inherited());
    ASSERT_EQ(sections.exitCode, 0) << sections.err.toStdString();
    EXPECT_FALSE(sections.out.contains(".debug_info")) << "debug information was installed";
    EXPECT_FALSE(sections.out.contains(".symtab")) << "the symbol table was installed";
    const Finished version = runToEnd(QString::fromStdString(installed.string()), {"--version"}, terminalEnvironment());
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
}

// Three demo songs as the queue of a session the program finds when it starts, 42 s into the first.
std::vector<Track> writeRestoredSession(const std::filesystem::path& dataRoot) {
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    // Without tokens the program runs the demo, in the demo's own container.
    const Container container = ContainerBootstrap::prepare(identifier, DataHome::demo(dataRoot, identifier));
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
                           std::chrono::seconds(60)))
        << "lorvane registered nothing on the session bus:\n" << lorvane.printed();
    ASSERT_TRUE(eventually([&] { return lorvane.playerctl({"status"}).out == "Paused"; }, std::chrono::seconds(60)))
        << "the restored session never showed:\n" << lorvane.printed();
    EXPECT_EQ(lorvane.playerctl({"metadata", "xesam:title"}).out.toStdString(), tracks[0].title);
    EXPECT_EQ(lorvane.playerctl({"metadata", "xesam:artist"}).out.toStdString(), tracks[0].artist);
    EXPECT_EQ(lorvane.playerctl({"metadata", "mpris:length"}).out.toLongLong(),
              std::llround(*tracks[0].duration * 1'000'000));
    EXPECT_DOUBLE_EQ(lorvane.playerctl({"position"}).out.toDouble(), 42.0);

    EXPECT_EQ(lorvane.playerctl({"play-pause"}).exitCode, 0);
    EXPECT_TRUE(eventually([&] { return lorvane.playerctl({"status"}).out == "Playing"; }, std::chrono::seconds(60)));
    EXPECT_GE(lorvane.playerctl({"position"}).out.toDouble(), 42.0) << "play resumes the restored position";
    EXPECT_EQ(lorvane.playerctl({"next"}).exitCode, 0);
    EXPECT_TRUE(eventually([&] { return lorvane.playerctl({"metadata", "xesam:title"}).out.toStdString() == tracks[1].title; },
                           std::chrono::seconds(60)));
    EXPECT_LT(lorvane.playerctl({"position"}).out.toDouble(), 10.0);

    QDBusConnection bus = QDBusConnection::connectToBus(lorvane.address, "lorvane-executable-test");
    ASSERT_TRUE(bus.isConnected());
    auto perform = [&](std::uint32_t code) {
        QDBusMessage call = QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.lorvane", "/org/mpris/MediaPlayer2",
                                                           "org.lorvane.Lorvane.Remote", "Perform");
        call << static_cast<uint>(code);
        return bus.call(call, QDBus::Block, static_cast<int>(waitLimit.count()));
    };
    const QDBusMessage playPause = perform(0x506C5073);  // 'PlPs'
    EXPECT_EQ(playPause.type(), QDBusMessage::ReplyMessage) << playPause.errorMessage().toStdString();
    EXPECT_TRUE(eventually([&] { return lorvane.playerctl({"status"}).out == "Paused"; }, std::chrono::seconds(60)));
    const QDBusMessage unknown = perform(0x686F6F6B);  // 'hook', no command
    EXPECT_EQ(unknown.errorName(), "org.lorvane.Lorvane.Remote.Error.Minus1708");
    QDBusConnection::disconnectFromBus("lorvane-executable-test");
}

// A saved queue that is not one, or is over its size: set aside beside the suite, said in one line
// on stderr, and the start goes on to the demo's import with an empty queue.
TEST(LorvaneExecutableTest, AnUnreadableSavedQueueIsSetAsideWithOneLineAndTheStartGoesOn) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", "{\"version\": 1, \"queue\""},
        {"over the size limit", std::string(PlaybackSession::maximumBytes + 1, ' ')},
    };
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dataRoot;
        const Container container = ContainerBootstrap::prepare(identifier, DataHome::demo(dataRoot.path(), identifier));
        platform::Defaults(container.preferences, identifier).setData(PlaybackSessionStore::defaultsKey, c.bytes);
        const std::filesystem::path logFile = dataRoot.path() / "asked.log";
        RunningLorvane lorvane(dataRoot.path(), {"--log", QString::fromStdString(logFile.string())});
        ASSERT_FALSE(lorvane.address.isEmpty()) << "dbus-run-session did not start";
        ASSERT_TRUE(eventually([&] { return test::ScratchFolder::read(logFile).find("Import finished") != std::string::npos; },
                               std::chrono::seconds(60)))
            << "the start did not go on:\n" << lorvane.printed();
        ASSERT_TRUE(lorvane.terminate()) << lorvane.printed();
        EXPECT_EQ(lorvane.exitCode(), 0);
        const QStringList errors = lorvane.errors();
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        const std::filesystem::path aside = container.preferences / "lorvane.playbackSession.v1.unreadable";
        EXPECT_TRUE(errors[0].contains(QString::fromStdString("Saved queue unreadable, set aside as " + aside.string() +
                                                              ": error=")))
            << errors[0].toStdString();
        EXPECT_EQ(test::ScratchFolder::read(aside), c.bytes) << "kept, not deleted";
        EXPECT_FALSE(platform::Defaults(container.preferences, identifier).data(PlaybackSessionStore::defaultsKey));
    }
}

TEST(LorvaneExecutableTest, AFirstStartPrintsNothingLogsOnlyWhereAskedAndQuitsOnSIGTERM) {
    test::ScratchFolder dataRoot;
    const std::filesystem::path logFile = dataRoot.path() / "asked.log";
    RunningLorvane lorvane(dataRoot.path(), {"--log", QString::fromStdString(logFile.string())});
    ASSERT_FALSE(lorvane.address.isEmpty()) << "dbus-run-session did not start";
    ASSERT_TRUE(eventually([&] { return test::ScratchFolder::read(logFile).find("Import finished") != std::string::npos; },
                           std::chrono::seconds(60)))
        << "the demo import never finished:\n" << lorvane.printed();

    const std::optional<std::chrono::milliseconds> took = lorvane.terminate();
    ASSERT_TRUE(took) << "SIGTERM did not end the program:\n" << lorvane.printed();
    // A sanitizer build on a loaded machine takes longer than a user's build; this only catches a
    // quit that waits on something.
    EXPECT_LT(took->count(), 5'000);
    ::testing::Test::RecordProperty("quit_milliseconds", static_cast<int>(took->count()));
    EXPECT_TRUE(lorvane.errors().isEmpty()) << lorvane.errors().join('\n').toStdString();
    EXPECT_EQ(lorvane.output(), "") << "the status line shows in the window, not on the terminal";
    EXPECT_NE(test::ScratchFolder::read(logFile).find(" notice "), std::string::npos) << "the asked-for log holds the rest";
    // The demo locks its own container and never touches the account's.
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    EXPECT_TRUE(std::filesystem::is_regular_file(DataHome::demo(dataRoot.path(), identifier) / identifier / "instance.lock"));
    EXPECT_FALSE(std::filesystem::exists(dataRoot.path() / identifier / "instance.lock")) << "the demo locked the account's data";
}

TEST(LorvaneExecutableTest, ASignalWhileALargeLibraryIsImportedEndsTheProgramAtOnceAndInOrder) {
    // A demo library so large that reading it takes minutes: every signal comes while it is read.
    const std::vector<std::pair<std::string, std::string>> largeLibrary = {{"LORVANE_DEMO_LIBRARY_SONGS", "200000"}};
    const std::pair<int, const char*> quitSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [number, name] : quitSignals) {
        SCOPED_TRACE(name);
        test::ScratchFolder dataRoot;
        const std::filesystem::path logFile = dataRoot.path() / "asked.log";
        RunningLorvane lorvane(dataRoot.path(), {"--log", QString::fromStdString(logFile.string())}, largeLibrary);
        ASSERT_FALSE(lorvane.address.isEmpty()) << "dbus-run-session did not start";
        ASSERT_TRUE(eventually([&] { return test::ScratchFolder::read(logFile).find("Import started") != std::string::npos; },
                               std::chrono::seconds(60)))
            << "the import never started:\n" << lorvane.printed();

        const std::optional<std::chrono::milliseconds> took = lorvane.terminate(number);
        ASSERT_TRUE(took) << "the signal did not end the program:\n" << lorvane.printed();
        // Generous for a sanitizer build on a loaded machine; a quit that waits for the read takes minutes.
        EXPECT_LT(took->count(), 5'000);
        ::testing::Test::RecordProperty(std::string("quit_milliseconds_") + name,
                                        static_cast<int>(took->count()));
        EXPECT_EQ(lorvane.exitCode(), 0) << "an orderly quit, not the signal's default end";
        EXPECT_EQ(test::ScratchFolder::read(logFile).find("Import finished"), std::string::npos)
            << "the signal came after the import";
        EXPECT_TRUE(lorvane.errors().isEmpty()) << lorvane.errors().join('\n').toStdString();
    }
}

}  // namespace
}  // namespace lorvane_executable_test
}  // namespace lorvane
