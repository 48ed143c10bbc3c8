// Entry of the lorvane executable: answers --version, else opens the main window, builds the
// application model once it shows, and runs the launch, activation and termination steps.
#include <QApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Lorvane/app/AppLifecycle.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/app/MainWindow.h"
#include "LorvaneAsync/Spawn.h"
#include "Platform/QtLogSink.h"
#include "TamselUI/TextStyle.h"

namespace {

bool asksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--version") return true;
    }
    return false;
}

// The value of "--data-root <folder>" or "--data-root=<folder>", if given.
std::optional<std::string> dataRootArgument(int argc, char** argv) {
    const std::string option = "--data-root";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == option && i + 1 < argc) return std::string(argv[i + 1]);
        if (argument.starts_with(option + "=")) return argument.substr(option.size() + 1);
    }
    return std::nullopt;
}

std::optional<std::string> environmentValue(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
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
    QApplication::setApplicationName(QStringLiteral("Lorvane"));
    QApplication::setApplicationVersion(QStringLiteral(LORVANE_VERSION));
    QApplication::setFont(tamsel::interfaceFont());
    quitOnSignals(app);

    const std::string identifier(lorvane::ContainerBootstrap::releaseBundleIdentifier);
    const std::optional<std::filesystem::path> dataHome =
        lorvane::DataHome::resolve(dataRootArgument(argc, argv), environmentValue("XDG_DATA_HOME"),
                                   environmentValue("HOME"), std::filesystem::current_path());
    if (!dataHome) {
        QTextStream(stderr) << "Lorvane: no folder for the data container was found\n";
        return 1;
    }

    lorvane::MainWindow window;
    window.show();
    std::unique_ptr<lorvane::AppModel> model;
    std::unique_ptr<lorvane::AppLifecycle> lifecycle;
    // Built once the window is on screen, so loading the user's data never keeps it from showing.
    QTimer::singleShot(0, &app, [&] {
        lorvane::AppModel::Environment environment;
        environment.dataHome = *dataHome;
        environment.bundleIdentifier = identifier;
        environment.process = QProcessEnvironment::systemEnvironment();
        environment.logSink = std::make_shared<lorvane::platform::QtLogSink>(identifier);
        model = std::make_unique<lorvane::AppModel>(std::move(environment));
        // The window cannot show the alert yet: the message goes to the terminal.
        QObject::connect(model.get(), &lorvane::AppModel::errorMessageChanged, &app, [&model] {
            if (model->errorMessage()) QTextStream(stderr) << "Lorvane: " << QString::fromStdString(*model->errorMessage()) << '\n';
        });
        QObject::connect(model.get(), &lorvane::AppModel::statusMessageChanged, &app, [&model] {
            if (model->statusMessage()) QTextStream(stdout) << "Lorvane: " << QString::fromStdString(*model->statusMessage()) << '\n';
        });
        lifecycle = std::make_unique<lorvane::AppLifecycle>(*model);
        lorvane::async::spawn(model->executor(), lifecycle->launch());
        // The state the application starts in is no change; only a later return to active is.
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &app,
                         [&lifecycle, first = true](Qt::ApplicationState state) mutable {
                             if (std::exchange(first, false)) return;
                             if (state == Qt::ApplicationActive && lifecycle) lifecycle->activate();
                         });
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&lifecycle] {
        if (lifecycle) lifecycle->terminate();
    });
    const int status = QApplication::exec();
    lifecycle.reset();
    model.reset();
    return status;
}
