// Entry of the lorvane executable: answers --version, else opens the main window, then checks the
// data container and builds the application model over it.
#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/app/MainWindow.h"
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

// The storage check, then the model; a failure is told on stderr and the window stays open.
std::unique_ptr<lorvane::AppModel> startModel(int argc, char** argv) {
    using lorvane::ContainerBootstrap;
    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    try {
        const std::optional<std::filesystem::path> dataHome =
            lorvane::DataHome::resolve(dataRootArgument(argc, argv), environmentValue("XDG_DATA_HOME"),
                                       environmentValue("HOME"), std::filesystem::current_path());
        if (!dataHome) {
            QTextStream(stderr) << "Lorvane: no folder for the data container was found\n";
            return nullptr;
        }
        const lorvane::Container container = ContainerBootstrap::prepare(identifier, *dataHome);
        return std::make_unique<lorvane::AppModel>(container, QProcessEnvironment::systemEnvironment(),
                                                   std::make_shared<lorvane::platform::QtLogSink>(identifier));
    } catch (const std::exception& error) {
        QTextStream(stderr) << "Lorvane: the data container could not be prepared: " << error.what() << '\n';
        return nullptr;
    }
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
    lorvane::MainWindow window;
    window.show();
    // Built once the window is on screen, so a slow or failing check never keeps it from showing.
    std::unique_ptr<lorvane::AppModel> model;
    QTimer::singleShot(0, &app, [&] { model = startModel(argc, argv); });
    const int status = QApplication::exec();
    model.reset();
    return status;
}
