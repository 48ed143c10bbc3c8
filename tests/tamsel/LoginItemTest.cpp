// The open-at-login entry: what turns it on, how it is written and removed, and how a refused
// change is logged and absorbed.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "TamselUI/LoginItem.h"

#include <QSignalSpy>

namespace tamsel {
namespace login_item_test {
namespace {

using lorvane::test::ScratchFolder;

// Exercises LoginItem on a desktop entry inside a scratch folder, apart from the user's own
// autostart folder. Two helpers are checked on plain text; the fixture's tests build an item on
// the entry path, change the switch or the file, and compare enabled(), the file and the number of
// enabledChanged signals. The log goes to a sink the fixture holds, so a test can tell a refused
// change from a silent one.
struct LoginItemFixture : ::testing::Test {
    ScratchFolder folder;
    std::shared_ptr<lorvane::RecordingLogSink> sink = std::make_shared<lorvane::RecordingLogSink>();
    // Built from folder, so it has to stay declared after it.
    std::filesystem::path entry = folder.path() / "autostart" / "org.lorvane.Lorvane.desktop";

    LoginItem make(const std::filesystem::path& path) {
        return LoginItem(QString::fromStdString(path.string()), QStringLiteral("/opt/lorvane/bin/lorvane"),
                         QStringLiteral("Lorvane"), lorvane::Log("login", sink));
    }
};

// Hidden counts only within the [Desktop Entry] group: in the fifth case it stands under [Desktop
// Action quit], so the entry stays on. Spaces around the equals sign are accepted, and a text
// without Hidden, even an empty one, means on.
TEST(LoginItemEntry, OnWhileTheEntryIsNotHidden) {
    const struct {
        const char* text;
        bool enables;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=/x\n", true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\n[Desktop Action quit]\nHidden=true\n", true},
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginItem::entryEnables(QString::fromLatin1(c.text)), c.enables) << c.text;
    }
}

// A percent sign is doubled because Exec uses it to start field codes. The dollar case has two
// backslashes in the file: reading the string value leaves one, and that one escapes the dollar
// inside the quotes.
TEST(LoginItemEntry, ExecQuotesWhatTheShellWouldSplit) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/lorvane", "/usr/bin/lorvane"},
        {"/home/a b/lorvane", "\"/home/a b/lorvane\""},
        {"/opt/100%/lorvane", "/opt/100%%/lorvane"},
        {"/opt/$x/lorvane", "\"/opt/\\\\$x/lorvane\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginItem::execArgument(QString::fromLatin1(c.path)).toStdString(), c.exec);
    }
}

TEST_F(LoginItemFixture, ReadsAnEntryMadeBeforeLaunch) {
    ScratchFolder::write(entry, "[Desktop Entry]\nType=Application\nExec=/x\n");
    EXPECT_TRUE(make(entry).enabled());
    ScratchFolder::write(entry, "[Desktop Entry]\nType=Application\nHidden=true\n");
    EXPECT_FALSE(make(entry).enabled());
}

TEST_F(LoginItemFixture, TurningOnWritesTheEntryAndNotifiesOnce) {
    LoginItem item = make(entry);
    QSignalSpy changes(&item, &LoginItem::enabledChanged);
    item.setEnabled(true);
    item.setEnabled(true);
    EXPECT_TRUE(item.enabled());
    EXPECT_EQ(changes.count(), 1);
    const std::string text = ScratchFolder::read(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    // The newlines on both sides pin the whole line, so quotes around this plain path would fail
    // the check.
    EXPECT_NE(text.find("\nExec=/opt/lorvane/bin/lorvane\n"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);

    item.setEnabled(false);
    EXPECT_FALSE(item.enabled());
    EXPECT_FALSE(std::filesystem::exists(entry));
    // The spy counts from its creation: one signal for turning on, none for the repeated call, one
    // for turning off.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(sink->messages().empty());
}

TEST_F(LoginItemFixture, TurningOnReplacesAHiddenEntry) {
    ScratchFolder::write(entry, "[Desktop Entry]\nHidden=true\n");
    LoginItem item = make(entry);
    item.setEnabled(true);
    EXPECT_TRUE(item.enabled());
}

TEST_F(LoginItemFixture, ARefusedChangeIsLoggedAndTheSwitchStaysOff) {
    // The autostart "folder" is a file, so the entry cannot be written.
    ScratchFolder::write(folder.path() / "autostart", "not a folder");
    LoginItem item = make(entry);
    QSignalSpy changes(&item, &LoginItem::enabledChanged);
    item.setEnabled(true);
    EXPECT_FALSE(item.enabled());
    EXPECT_EQ(changes.count(), 0);
    const auto entries = sink->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].category, "login");
    EXPECT_EQ(entries[0].level, lorvane::LogLevel::error);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(entries[0].message.rfind("login item change failed: ", 0), 0u);
}

TEST_F(LoginItemFixture, RefreshFollowsChangesMadeElsewhere) {
    LoginItem item = make(entry);
    QSignalSpy changes(&item, &LoginItem::enabledChanged);
    item.refresh();
    EXPECT_EQ(changes.count(), 0);
    // The item was built while no entry existed, so the change to on has to come from refresh()
    // noticing this file.
    ScratchFolder::write(entry, "[Desktop Entry]\nExec=/x\n");
    item.refresh();
    EXPECT_TRUE(item.enabled());
    EXPECT_EQ(changes.count(), 1);
}

TEST(LoginItemPath, LivesInTheAutostartFolderOfTheConfigurationHome) {
    qputenv("XDG_CONFIG_HOME", "/tmp/config-home");
    EXPECT_EQ(LoginItem::defaultEntryPath(QStringLiteral("org.lorvane.Lorvane")),
              QStringLiteral("/tmp/config-home/autostart/org.lorvane.Lorvane.desktop"));
    // The variable belongs to the whole process, so it is removed before later tests run.
    qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace login_item_test
}  // namespace tamsel
