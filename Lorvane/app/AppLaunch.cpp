// The launch: what the process brings (arguments, environment, build settings), the window first,
// the model once the window is drawn (or has not been within a few seconds), and the lines printed
// for what the window cannot show yet.
#include "Lorvane/app/AppLaunch.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <span>
#include <utility>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/ElidingTextStyle.h"
#include "Lorvane/views/MenuStyle.h"
#include "Lorvane/views/ThinScrollBarStyle.h"
#include "Lorvane/app/DataHome.h"
#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/app/ProcessLogSink.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
#include "LorvaneCore/foundation/Log.h"
#include "TamselUI/MenuAnnouncer.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

std::optional<std::string> environmentValue(const QProcessEnvironment& process, const char* name) {
    const QString key = QString::fromLatin1(name);
    if (!process.contains(key)) return std::nullopt;
    return process.value(key).toStdString();
}

void printLine(FILE* stream, const std::string& line) {
    QTextStream(stream) << "Lorvane: " << QString::fromStdString(line) << '\n';
}

}  // namespace

std::optional<AppLaunch::Environment> AppLaunch::forProcess(const QStringList& arguments,
                                                            const QProcessEnvironment& process) {
    Environment environment;
    for (const QString& argument : arguments) environment.arguments.push_back(argument.toStdString());
    const LaunchOptions options = LaunchOptions::parse(
        std::span<const std::string>(environment.arguments).subspan(std::min<std::size_t>(1, environment.arguments.size())));
    const std::optional<std::filesystem::path> dataHome =
        DataHome::resolve(options.dataRoot, environmentValue(process, "XDG_DATA_HOME"),
                          environmentValue(process, "HOME"), std::filesystem::current_path());
    if (!dataHome) return std::nullopt;

    const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
    environment.model.dataHome = *dataHome;
    environment.model.bundleIdentifier = identifier;
    environment.model.process = process;
    environment.model.logSink = std::make_shared<ProcessLogSink>(
        stderr, options.logFile ? std::optional<std::filesystem::path>(*options.logFile) : std::nullopt);
    environment.version = std::string(LORVANE_VERSION);
    environment.updateSite = configuredUpdateSite(LORVANE_UPDATE_SITE, environment.model.logSink);
    environment.offersRemoteControl = true;
    // The window shows the status line; the terminal stays quiet and the log keeps it.
    environment.printStatus = [sink = environment.model.logSink](const std::string& line) {
        Log("status", sink).info("%{public}s", line);
    };
    environment.printAlert = [](const std::string& line) { printLine(stderr, line); };
    return environment;
}

std::optional<tamsel::UpdateSite> AppLaunch::configuredUpdateSite(std::string_view setting,
                                                                  const std::shared_ptr<LogSink>& logSink) {
    // A build that names no site contacts no one.
    if (setting.empty()) return std::nullopt;
    std::optional<tamsel::UpdateSite> site = tamsel::UpdateSite::make(std::string(setting));
    if (!site) Log("updates", logSink).error("No update checks: the update site is not an address");
    return site;
}

void AppLaunch::configure(QApplication& application) {
    application.setApplicationName(QStringLiteral("Lorvane"));
    application.setApplicationVersion(QStringLiteral(LORVANE_VERSION));
    // The desktop entry the window, the media keys and the login item all name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ContainerBootstrap::releaseBundleIdentifier.data(),
                                                          ContainerBootstrap::releaseBundleIdentifier.size()));
    // The eliding style holds the menus' style, which holds the scroll bars' style, each taking
    // the next over.
    QApplication::setStyle(new ElidingTextStyle(new MenuStyle(new ThinScrollBarStyle)));
    QApplication::setFont(tamsel::interfaceFont());
    // Screen readers see the rows and cards that the lists and grids paint themselves, and hear
    // every menu that opens.
    PaintedItemsAccessible::install();
    application.installEventFilter(new tamsel::MenuAnnouncer(&application));
}

// The main loop's executor and the system clock, for a launch whose environment gives none.
struct AppLaunch::SystemClocks {
    async::SystemContinuousClock clock;
    async::QtExecutor executor;
};

AppLaunch::AppLaunch(Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      systemClocks_(environment_.model.executor && environment_.model.clock ? nullptr
                                                                            : std::make_unique<SystemClocks>()),
      executor_(environment_.model.executor ? environment_.model.executor : &systemClocks_->executor),
      clock_(environment_.model.clock ? environment_.model.clock : &systemClocks_->clock) {
    window_.installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // The windows leave the screen before the last saves are waited for, so a quit shows at
        // once however long the disk takes.
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        QGuiApplication::sync();
        // A start from now on finds no one to hand over to and waits for this program's end.
        if (remote_) remote_->bridge().withdraw();
        if (lifecycle_) lifecycle_->terminate();
    });
}

AppLaunch::~AppLaunch() { firstFrameWait_.cancel(); }

void AppLaunch::show() {
    window_.fitToScreen();
    window_.show();
    if (!firstFrameWait_ && !drawn_) firstFrameWait_ = async::spawn(*executor_, buildWithoutFrame(*clock_));
}

void AppLaunch::raise() {
    // Shown in Qt's eyes but never on the screen: its map went to no one who maps it (a window
    // manager still starting), and a second map goes to the window manager there is now.
    const QWindow* handle = window_.windowHandle();
    if (!drawn_ && handle != nullptr && !handle->isExposed() && !window_.isMinimized()) window_.hide();
    window_.show();
    window_.raise();
    window_.activateWindow();
}

bool AppLaunch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Paint && !drawn_) {
        drawn_ = true;
        firstFrameWait_.cancel();
        // After this frame reaches the screen: opening the user's data never keeps the window
        // from showing, however large the library.
        QTimer::singleShot(0, this, [this] {
            emit windowShown();
            buildModel();
        });
    }
    return QObject::eventFilter(watched, event);
}

async::Task<void> AppLaunch::buildWithoutFrame(async::ContinuousClock& clock) {
    co_await clock.sleep(firstFrameWait);
    if (drawn_ || model_) co_return;
    Log("launch", environment_.model.logSink)
        .notice("The window has not been shown within %{public}lld seconds; Lorvane starts without it",
                static_cast<long long>(firstFrameWait.count()));
    buildModel();
}

void AppLaunch::buildModel() {
    if (model_) return;
    bundleIdentifier_ =
        environment_.model.bundleIdentifier.value_or(std::string(ContainerBootstrap::releaseBundleIdentifier));
    logSink_ = environment_.model.logSink;
    model_ = std::make_unique<AppModel>(std::move(environment_.model));
    const AppState& state = model_->state();
    connect(&state, &AppState::errorMessageChanged, this, [this, &state] {
        // Only while the window cannot show it yet: once built, its alert says it.
        if (state.errorMessage() && !content_) environment_.printAlert(*state.errorMessage());
    });
    connect(&state, &AppState::statusMessageChanged, this, [this, &state] {
        if (state.statusMessage()) environment_.printStatus(*state.statusMessage());
    });
    if (environment_.updateSite) {
        updates_ = AppUpdateChecker::make(environment_.arguments, *model_,
                                          AppUpdateChecker::Parts{.version = environment_.version,
                                                                  .site = *environment_.updateSite,
                                                                  .bundleIdentifier = bundleIdentifier_,
                                                                  .logSink = logSink_});
    }
    if (updates_) {
        connect(&updates_->checker(), &tamsel::UpdateChecker::availableChanged, this, &AppLaunch::printOffer);
        updateOffer_ = std::make_unique<CheckerUpdateNotifier>(updates_->checker());
        // What an earlier launch learned may be on offer already.
        printOffer();
    }
    // The window's content in a turn of its own: a key press or a repaint waits for the longer
    // of the two, not for both.
    QTimer::singleShot(0, this, &AppLaunch::buildContent);
}

void AppLaunch::buildContent() {
    lifecycle_ = std::make_unique<AppLifecycle>(*model_, updateChecker());
    preferences_ = std::make_unique<AppPreferences>(*model_);
    // The window's "Settings…" command, its gear and its "Sync library" open the one preferences
    // window; the window itself follows the chosen background.
    // The window's frame shows in this turn, its heavier parts in the turns after; the remote
    // control and the launch steps follow the last of them.
    content_ = std::make_unique<AppWindow>(window_, *model_, [this](bool musicPane) {
        preferences_->opener().open(musicPane ? std::optional(PreferencesPaneID::music) : std::nullopt);
    }, updateOffer_.get(), &turns_);
    turns_.add([this] { startContent(); });
}

void AppLaunch::startContent() {
    if (environment_.offersRemoteControl) {
        remote_ = std::make_unique<AppRemoteService>(
            *model_, QDBusConnection::sessionBus(),
            AppRemoteService::Parts{.bundleIdentifier = bundleIdentifier_,
                                    .logSink = logSink_,
                                    .raise = [this] { raise(); },
                                    .quit = [] { QCoreApplication::quit(); }});
        // Commands from the bus wait from here until the start sequence marks remote control ready.
        remote_->install();
        if (remote_->isOffered() && environment_.announceRemoteControl) {
            environment_.announceRemoteControl(remote_->bridge().connection(), remote_->bridge().offeredName());
        }
    }
    async::spawn(model_->executor(), lifecycle_->launch());
    // The state the application starts in is no change; only a later return to active is.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this, first = true](Qt::ApplicationState state) mutable {
        if (std::exchange(first, false)) return;
        if (state == Qt::ApplicationActive) lifecycle_->activate();
    });
    contentBuilt_ = true;
    emit modelBuilt();
}

void AppLaunch::printOffer() {
    if (const auto& offer = updates_->checker().available()) environment_.printStatus(AppUpdateChecker::offerLine(*offer));
}

}  // namespace lorvane
