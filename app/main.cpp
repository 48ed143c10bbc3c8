// Entry of the lorvane executable: answers --version, renders a snapshot when a "--snapshot-"
// argument is given, else runs the launch (the window, then the model once it shows) and turns
// SIGTERM, SIGINT and SIGHUP into an orderly quit.
#include <QApplication>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTextStream>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "Lorvane/app/AppLaunch.h"
#include "Lorvane/app/SnapshotLaunch.h"

namespace {

bool asksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--version") return true;
    }
    return false;
}

// SIGTERM, SIGINT and SIGHUP end the session like a quit from the menu, so the termination steps
// save the user's data: the handler only writes a byte, the main loop reads it and quits.
int signalPipe[2] = {-1, -1};

void onQuitSignal(int) {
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
}

}  // namespace

int main(int argc, char** argv) {
    if (asksForVersion(argc, argv)) {
        QTextStream(stdout) << "Lorvane " << LORVANE_VERSION << '\n';
        return 0;
    }
    QApplication app(argc, argv);
    lorvane::AppLaunch::configure(app);
    quitOnSignals(app);

    if (lorvane::SnapshotLaunch::isSnapshotRun(QCoreApplication::arguments())) {
        lorvane::SnapshotLaunch snapshot(QCoreApplication::arguments());
        snapshot.start();
        return QApplication::exec();
    }

    std::optional<lorvane::AppLaunch::Environment> environment =
        lorvane::AppLaunch::forProcess(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!environment) {
        QTextStream(stderr) << "Lorvane: no folder for the data container was found\n";
        return 1;
    }
    lorvane::AppLaunch launch(std::move(*environment));
    launch.show();
    return QApplication::exec();
}
