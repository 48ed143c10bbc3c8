// The desktop files: the entry and the AppStream description pass their validators, name one
// application id with the icon, and `cmake --install` puts them and every icon size in place.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include "Lorvane/app/AppLaunch.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace lorvane {
namespace desktop_files_test {
namespace {

// Holds the desktop entry and the AppStream metainfo in the source tree to one application id,
// then checks the copies an install puts under a scratch prefix. Outside tools go through run(),
// which gives back an exit code and the merged output for the failure message. File names, file
// contents and the id the running application reports are all compared with appID, so a change of
// id has to reach each of them.
const QString appID = QStringLiteral("org.lorvane.Lorvane");
const QString dataDir = QStringLiteral(LORVANE_SOURCE_DIR "/data");

struct ToolRun {
    // Stays -1 when the tool gave no exit code, so a check against 0 fails.
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end; the test skips when the tool is not installed.
ToolRun run(const QString& program, const QStringList& arguments) {
    std::vector<std::string> texts;
    for (const QString& argument : arguments) texts.push_back(argument.toStdString());
    test::ChildProcess process(program.toStdString(), {.arguments = std::move(texts), .output = test::ChildProcess::Output::merged});
    // When the wait of one minute does not succeed, the caller gets the defaults: exit code -1 and
    // empty output.
    if (!process.wait(std::chrono::minutes(1))) return {};
    return {process.exitCode(), QString::fromStdString(process.output())};
}

TEST(DesktopFiles, TheEntryAndTheMetainfoValidate) {
    const struct {
        const char* tool;
        QStringList arguments;
    } checks[] = {
        {"desktop-file-validate", {dataDir + QLatin1Char('/') + appID + QStringLiteral(".desktop")}},
        {"appstreamcli", {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                          dataDir + QLatin1Char('/') + appID + QStringLiteral(".metainfo.xml")}},
    };
    for (const auto& check : checks) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(check.tool));
        // The skip leaves the whole test, not just this round of the loop, so the checks after a
        // missing tool do not run either.
        if (tool.isEmpty()) GTEST_SKIP() << check.tool << " is not installed";
        const ToolRun result = run(tool, check.arguments);
        EXPECT_EQ(result.exitCode, 0) << check.tool << ":\n" << result.output.toStdString();
    }
}

TEST(DesktopFiles, TheEntryNamesTheApplicationIDForItsIconAndTheProgram) {
    // A desktop entry has the group and key=value form of an INI file, so QSettings can read its
    // plain values.
    QSettings entry(dataDir + QLatin1Char('/') + appID + QStringLiteral(".desktop"), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), appID);
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("lorvane"));
    QFile metainfo(dataDir + QLatin1Char('/') + appID + QStringLiteral(".metainfo.xml"));
    // Stops here on failure, since an unopened file would only make the text checks below fail for
    // a misleading reason.
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(metainfo.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<id>") + appID + QStringLiteral("</id>")));
    // Starts at the ">" that ends the opening tag, so the tag's attributes do not matter, but the
    // id must follow it without a space.
    EXPECT_TRUE(text.contains(QStringLiteral(">") + appID + QStringLiteral(".desktop</launchable>")));
}

TEST(DesktopFiles, TheRunningApplicationNamesTheSameEntry) {
    // Font and application name belong to the whole process, so they are kept before configure()
    // and put back for the tests that run after this one.
    const QFont font = QApplication::font();
    const QString name = QCoreApplication::applicationName();
    AppLaunch::configure(*qApp);
    EXPECT_EQ(QGuiApplication::desktopFileName(), appID);
    QApplication::setFont(font);
    QCoreApplication::setApplicationName(name);
}

TEST(DesktopFiles, InstallPutsTheEntryTheMetainfoAndEveryIconSizeInPlace) {
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty()) GTEST_SKIP() << "cmake is not installed";
    test::ScratchFolder prefix;
    const QString root = QString::fromStdString(prefix.path().string());
    // Installs only the "desktop" component, so the rest of the build tree need not be
    // installable.
    const ToolRun install = run(cmake, {QStringLiteral("--install"), QStringLiteral(LORVANE_BINARY_DIR),
                                    QStringLiteral("--prefix"), root, QStringLiteral("--component"),
                                    QStringLiteral("desktop")});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    QStringList expected{QStringLiteral("share/applications/%1.desktop"),
                         QStringLiteral("share/metainfo/%1.metainfo.xml"),
                         QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg")};
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // arg(size) fills both %1 marks of the folder before the file name is joined on, whose own
        // %1 waits for the id: 16 gives share/icons/hicolor/16x16/apps/%1.png.
        expected.append(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + QStringLiteral("%1.png"));
    }
    for (const QString& path : expected) {
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1Char('/') + path.arg(appID))) << path.arg(appID).toStdString();
    }
    const QString desktopFile = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // No skip here: the installed files have been checked by now, and the validator only adds to
    // that.
    if (!desktopFile.isEmpty()) {
        EXPECT_EQ(run(desktopFile, {root + QStringLiteral("/share/applications/") + appID + QStringLiteral(".desktop")})
                      .exitCode,
                  0);
    }
}

}  // namespace
}  // namespace desktop_files_test
}  // namespace lorvane
