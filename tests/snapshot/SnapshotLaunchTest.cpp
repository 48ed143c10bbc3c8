// The program's snapshot run as its main loop sees it: a render ends the loop with its exit code,
// and a preview writes the file first, then shows the titled window and leaves the loop running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>

#include <optional>

#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/app/SnapshotLaunch.h"
#include "SnapshotFixture.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace snapshot_launch_test {
namespace {

using namespace std::chrono_literals;

TEST(SnapshotLaunchRun, EndsTheLoopOrLeavesThePreviewRunning) {
    test::ScratchFolder scratch;
    const QString png = QString::fromStdString((scratch.path() / "scene.png").string());
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<int> exitCode;  // none: the loop runs on
        bool written;
        bool previews;
    };
    const Case cases[] = {
        {"a scene", {"--snapshot-output=" + png, "--scene=home"}, 0, true, false},
        {"a preview of a discovery scene",
         {"--snapshot-output=" + png, "--scene=discoveries-universe", "--preview-window"},
         std::nullopt,
         true,
         true},
        {"a file that cannot be written",
         {"--snapshot-output=" + QString::fromStdString((scratch.path() / "blocker" / "scene.png").string())},
         1,
         false,
         false},
    };
    // A file where the output's folder would be.
    test::ScratchFolder::write(scratch.path() / "blocker", "a file");
    for (const Case& c : cases) {
        std::filesystem::remove(scratch.path() / "scene.png");
        async::ManualExecutor executor;
        async::ManualClock clock{executor};
        ManualWallClock wallClock{SnapshotSampleData::referenceDate};
        std::vector<std::string> arguments;
        for (const QString& argument : c.arguments) arguments.push_back(argument.toStdString());
        const LaunchOptions options = LaunchOptions::parse(arguments);
        ASSERT_TRUE(options.snapshot) << c.name << ": " << options.error.value_or("");
        SnapshotLaunch launch(*options.snapshot, SampleApplication::Clocks{executor, clock, wallClock});
        std::optional<int> ended;
        std::string error;
        launch.endRun = [&](int code) { ended = code; };
        launch.printError = [&](const std::string& line) { error = line; };

        launch.start();
        // The main loop's part, one turn at a time: tasks, posted events, time.
        for (int turn = 0; turn < 2000 && !ended && launch.previewWindow() == nullptr; ++turn) {
            executor.runUntilIdle();
            QCoreApplication::sendPostedEvents();
            if (!ended && launch.previewWindow() == nullptr) clock.advance(50ms);
        }

        EXPECT_EQ(ended, c.exitCode) << c.name;
        EXPECT_EQ(!error.empty(), c.exitCode.value_or(0) != 0) << c.name << ": " << error;
        EXPECT_EQ(QFile::exists(png), c.written) << c.name;
        QWidget* preview = launch.previewWindow();
        ASSERT_EQ(preview != nullptr, c.previews) << c.name;
        if (preview != nullptr) {
            EXPECT_TRUE(preview->isVisible());
            EXPECT_TRUE(preview->isWindow());
            EXPECT_EQ(preview->windowTitle(), QString::fromUtf8("Lorvane · prévia fictícia"));
            EXPECT_EQ(preview->size(), QImage(png).size());
            // Closing the preview is what ends the run.
            EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
        }
    }
    QApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace
}  // namespace snapshot_launch_test
}  // namespace lorvane::testing
