// Entry of the lorvane executable: answers --help, --version, --scenes, unknown options and unusable
// values before any display is needed, renders a snapshot when "--snapshot-output=" is given, else claims the
// data container (a second start hands over to the first), runs the launch (the window, then the
// model once it shows) and turns SIGTERM, SIGINT and SIGHUP into an orderly quit; a second one, or
// one during the quit, ends the program at once.
#include <QApplication>
#include <QIcon>
#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTextStream>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lorvane/app/AppLaunch.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataRoot.h"
#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/app/ProcessLogSink.h"
#include "Lorvane/app/SingleInstance.h"
#include "Lorvane/app/SnapshotLaunch.h"
#include "Lorvane/snapshot/SnapshotScenes.h"

namespace {

// SIGTERM, SIGINT and SIGHUP end the session like a quit from the menu, so the termination steps
// save the user's data: the handler only writes a byte, the main loop reads it and quits. Once a
// quit has begun, another signal ends the process there and then: every file is replaced whole
// or not at all and the store keeps its journal, so what is on disk is the last write that ended.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t quitting = 0;

void onQuitSignal(int signal) {
    if (quitting) ::_exit(128 + signal);
    quitting = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

void quitOnSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    // A quit from the menu, the keys or the remote control counts as the first signal.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { quitting = 1; });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const lorvane::LaunchOptions options = lorvane::LaunchOptions::parse(arguments);
    if (options.error) {
        QTextStream(stderr) << "Lorvane: " << QString::fromStdString(*options.error) << " (see lorvane --help)\n";
        return 2;
    }
    if (options.help) {
        QTextStream(stdout) << QString::fromStdString(lorvane::LaunchOptions::helpText());
        return 0;
    }
    if (options.version) {
        QTextStream(stdout) << "Lorvane " << LORVANE_VERSION << '\n';
        return 0;
    }
    if (options.scenes) {
        for (const std::string_view scene : lorvane::SnapshotScenes::names) {
            QTextStream(stdout) << QString::fromUtf8(scene.data(), qsizetype(scene.size())) << '\n';
        }
        return 0;
    }
    // A data root that cannot hold the container ends the start here, before any window, with the
    // reason; a snapshot run never opens the container.
    if (options.dataRoot && !options.snapshot) {
        const std::filesystem::path folder = std::filesystem::absolute(*options.dataRoot).lexically_normal();
        if (const auto problem =
                lorvane::DataRoot::problem(folder, std::string(lorvane::ContainerBootstrap::releaseBundleIdentifier))) {
            QTextStream(stderr) << "Lorvane: --data-root "
                                << QString::fromStdString(lorvane::LaunchOptions::shown(folder.string())) << ": "
                                << QString::fromStdString(*problem) << '\n';
            return 2;
        }
    }
    // A log file that cannot be written is said here too, rather than after the window shows.
    if (options.logFile && !options.snapshot) {
        if (const auto problem = lorvane::ProcessLogSink::problem(*options.logFile)) {
            QTextStream(stderr) << "Lorvane: --log " << QString::fromStdString(lorvane::LaunchOptions::shown(*options.logFile))
                                << ": " << QString::fromLocal8Bit(problem->c_str()) << '\n';
            return 2;
        }
    }
    QApplication app(argc, argv);
    lorvane::AppLaunch::configure(app);
    // The installed icon of the desktop entry; the built-in copy when Lorvane runs uninstalled.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.lorvane.Lorvane"),
                                                 QIcon(QStringLiteral(":/org/lorvane/org.lorvane.Lorvane.svg"))));
    quitOnSignals(app);

    if (options.snapshot) {
        lorvane::SnapshotLaunch snapshot(*options.snapshot);
        snapshot.start();
        return QApplication::exec();
    }

    std::optional<lorvane::AppLaunch::Environment> environment =
        lorvane::AppLaunch::forProcess(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!environment) {
        QTextStream(stderr) << "Lorvane: no folder for the data container was found\n";
        return 1;
    }
    // One program per data container, the one the run uses (the demo's for a run without tokens);
    // a snapshot run never opens it and so never waits on it.
    environment->model.tokens = lorvane::AppModel::tokensFor(environment->model);
    const std::filesystem::path dataHome = lorvane::AppModel::dataHomeFor(environment->model, *environment->model.tokens);
    std::unique_ptr<lorvane::InstanceLock> lock;
    {
        // A Lorvane that is ending keeps the lock a while: this start waits for it, and says so.
        const lorvane::SingleInstance::Patience patience{std::chrono::seconds(60), [] {
            QTextStream(stderr) << "Lorvane: another Lorvane is still ending with this data; this one starts once it has ended.\n";
        }};
        lorvane::SingleInstance::Claim claim = lorvane::SingleInstance::claim(
            dataHome, *environment->model.bundleIdentifier, QDBusConnection::sessionBus(), patience);
        if (claim.line) (claim.exitCode == 0 ? environment->printStatus : environment->printAlert)(*claim.line);
        if (claim.exitCode) return *claim.exitCode;
        lock = std::move(claim.lock);
    }
    environment->announceRemoteControl = [&lock, alert = environment->printAlert](const QDBusConnection& bus,
                                                                                 const QString& name) {
        if (lock && !lorvane::SingleInstance::announce(*lock, bus, name)) {
            alert("The data folder's lock file could not be written; a second start with this data cannot bring "
                  "this window to the front.");
        }
    };
    lorvane::AppLaunch launch(std::move(*environment));
    launch.show();
    return QApplication::exec();
}
