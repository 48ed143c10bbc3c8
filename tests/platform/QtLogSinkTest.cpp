// Tests of the Qt log sink: lines reach Qt's message handler under the
// category "<bundle identifier>.<category>" with the message type of their level.
#include "Platform/QtLogSink.h"
#include "LorvaneCore/foundation/Log.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorvane::platform {
namespace qt_log_sink_test {
namespace {

// Records what the sink hands to Qt and compares it with the messages expected. The fixture puts a
// capturing function in place of Qt's message handler, a log writes through the sink, and each
// message that passes Qt's filters ends up in one shared list in the order it was sent. Handler,
// filter rules and list are global to the process, so the fixture empties the list before each
// test and restores the other two after it.
struct Message {
    QtMsgType type;
    std::string category;
    std::string text;

    friend bool operator==(const Message&, const Message&) = default;
};

// Qt's message handler is a plain function, so what it receives is kept in one place per test run.
std::vector<Message>& received() {
    // Built on the first call and alive until the program ends, so messages of an earlier test
    // stay here until SetUp clears them.
    static std::vector<Message> messages;
    return messages;
}

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The context's category may be null, and a std::string must not be built from a null pointer.
    received().push_back({type, context.category ? context.category : "", text.toStdString()});
}

class QtLogSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        received().clear();
        previous_ = qInstallMessageHandler(capture);
    }

    void TearDown() override {
        qInstallMessageHandler(previous_);
        // An empty rule set drops what a test has set; without it the rules for Quiet would still
        // hold in later tests.
        QLoggingCategory::setFilterRules(QString());
    }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(QtLogSinkTest, SendsEachLevelToItsMessageType) {
    const auto sink = std::make_shared<QtLogSink>("org.lorvane.Lorvane");
    const Log log("Playback", sink);
    log.debug("d");
    log.info("i");
    log.notice("Queue restored: count=%{public}ld", 12);
    log.error("Import failed: %{public}s description=%{private}s", "songs", "secret");
    log.fault("f");
    // Five levels share four message types: info and notice both arrive as QtInfoMsg, error is a
    // warning and only fault is critical. The public arguments are written out, while the private
    // one is replaced, so the word secret does not reach the handler.
    const std::vector<Message> expected = {
        {QtDebugMsg, "org.lorvane.Lorvane.Playback", "d"},
        {QtInfoMsg, "org.lorvane.Lorvane.Playback", "i"},
        {QtInfoMsg, "org.lorvane.Lorvane.Playback", "Queue restored: count=12"},
        {QtWarningMsg, "org.lorvane.Lorvane.Playback",
         "Import failed: songs description=<private>"},
        {QtCriticalMsg, "org.lorvane.Lorvane.Playback", "f"},
    };
    EXPECT_EQ(received(), expected);
}

TEST_F(QtLogSinkTest, NamesEachCategoryAfterTheBundleIdentifier) {
    const auto sink = std::make_shared<QtLogSink>("org.lorvane.Lorvane.dev");
    Log("LibraryImport", sink).notice("a");
    Log("DragDrop", sink).notice("b");
    // The argument contains a percent sign, a space and a d, which printf would take for a
    // conversion. It has to come out unchanged, so the finished text must not be used as a format
    // again.
    Log("LibraryImport", sink).notice("%{public}s", "100% done");
    const std::vector<Message> expected = {
        {QtInfoMsg, "org.lorvane.Lorvane.dev.LibraryImport", "a"},
        {QtInfoMsg, "org.lorvane.Lorvane.dev.DragDrop", "b"},
        {QtInfoMsg, "org.lorvane.Lorvane.dev.LibraryImport", "100% done"},
    };
    EXPECT_EQ(received(), expected);
}

TEST_F(QtLogSinkTest, FollowsQtLoggingRules) {
    // The rules name the full category, bundle identifier included, so they touch Quiet and leave
    // Loud alone.
    QLoggingCategory::setFilterRules(QStringLiteral("org.lorvane.Lorvane.Quiet.debug=false\n"
                                                    "org.lorvane.Lorvane.Quiet.info=false"));
    const auto sink = std::make_shared<QtLogSink>("org.lorvane.Lorvane");
    EXPECT_FALSE(sink->isEnabled(LogLevel::debug, "Quiet"));
    // Notice has no Qt type of its own and is sent as info, so the info rule switches it off as
    // well.
    EXPECT_FALSE(sink->isEnabled(LogLevel::notice, "Quiet"));
    EXPECT_TRUE(sink->isEnabled(LogLevel::error, "Quiet"));
    EXPECT_TRUE(sink->isEnabled(LogLevel::debug, "Loud"));
    const Log log("Quiet", sink);
    log.debug("hidden");
    log.notice("hidden");
    log.error("shown");
    // Of the three lines logged, debug and notice are filtered out and only the error is left.
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received().front().text, "shown");
}

}  // namespace
}  // namespace qt_log_sink_test
}  // namespace lorvane::platform
