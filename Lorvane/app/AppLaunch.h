// AppLaunch: the program between its application object and its main loop: the main window; once
// the window is first drawn (or a few seconds without it), the application model, the update
// checker (none in a snapshot run), the remote control on the session bus and the launch steps;
// the activation and termination steps on the application's signals; and the status lines,
// alerts and offers, which go to the terminal while the window cannot show them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QDBusConnection>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include "Lorvane/app/AppLifecycle.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/app/AppModel.h"
#include "Lorvane/app/AppRemoteService.h"
#include "Lorvane/app/AppUpdateChecker.h"
#include "Lorvane/app/AppWindow.h"
#include "Lorvane/app/CheckerUpdateNotifier.h"
#include "Lorvane/app/MainWindow.h"
#include "Lorvane/views/TurnQueue.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "TamselCommerceUpdates/UpdateSite.h"

namespace lorvane {

class AppLaunch final : public QObject {
    Q_OBJECT

public:
    struct Environment {
        AppModel::Environment model;
        // The launch arguments: a snapshot run has no update checker.
        std::vector<std::string> arguments;
        // The running version's text, for the update checker.
        std::optional<std::string> version;
        // Without a site there is no update checker.
        std::optional<tamsel::UpdateSite> updateSite;
        // Remote control on the session bus: the process's launch offers it; a launch in a test
        // leaves the desktop's bus alone.
        bool offersRemoteControl = false;
        // Told the name the remote control answers on, once it does: a later start on the same
        // data hands over to this program by it.
        std::function<void(const QDBusConnection&, const QString&)> announceRemoteControl;
        // Status lines and offers; alerts.
        std::function<void(const std::string&)> printStatus = [](const std::string&) {};
        std::function<void(const std::string&)> printAlert = [](const std::string&) {};
    };

    // The process's launch: the container's data home from "--data-root", $XDG_DATA_HOME or the
    // home folder, this build's version and update site, the log (errors to the terminal, the
    // rest to the file of "--log"), lines to the terminal.
    // None when no folder for the container can be found.
    static std::optional<Environment> forProcess(const QStringList& arguments, const QProcessEnvironment& process);
    // The update site of the build setting: none when the setting is empty (no checker, no line)
    // or not an address (said once in the log).
    static std::optional<tamsel::UpdateSite> configuredUpdateSite(std::string_view setting,
                                                                  const std::shared_ptr<LogSink>& logSink);
    // The application object's name, version and interface font.
    static void configure(QApplication& application);

    // How long the launch waits for the window's first frame. A window that is never mapped (its
    // map asked of a window manager still starting, a session that starts Lorvane with its manager)
    // must not leave the program without its data, its log and its remote control.
    static constexpr std::chrono::seconds firstFrameWait{5};

    // The wait for the first frame runs on the model environment's executor and clock, or on the
    // main loop's and the system's when it names none.
    explicit AppLaunch(Environment environment, QObject* parent = nullptr);
    ~AppLaunch() override;

    // Shows the main window; the rest follows once it is drawn, or after firstFrameWait without it.
    void show();

    MainWindow& window() { return window_; }
    // Each none until the window was drawn; the checker also none in a snapshot run.
    AppModel* model() const { return model_.get(); }
    tamsel::UpdateChecker* updateChecker() const { return updates_ ? &updates_->checker() : nullptr; }
    AppLifecycle* lifecycle() const { return lifecycle_.get(); }
    // The window's content; none until it is whole.
    AppWindow* content() const { return contentBuilt_ ? content_.get() : nullptr; }
    // None until the window was drawn, and in a launch that offers no remote control.
    AppRemoteService* remote() const { return remote_.get(); }
    AppPreferences* preferences() const { return preferences_.get(); }

signals:
    // The window's first frame is drawn; the model is built next, unless the wait for the frame
    // ended first and built it.
    void windowShown();
    // The model, the checker and the lifecycle are in place and the launch steps are queued.
    void modelBuilt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SystemClocks;

    // Once: by the first frame or after the wait.
    void buildModel();
    async::Task<void> buildWithoutFrame(async::ContinuousClock& clock);
    // The remote control's raise: brings the window to the front, and asks again for a window that
    // was never drawn.
    void raise();
    // The window's content, a turn after the model, and in the turns after it the remote control
    // and the launch steps.
    void buildContent();
    void startContent();
    void printOffer();

    Environment environment_;
    // Set when the environment names no executor or clock; declared before the wait that runs on them.
    std::unique_ptr<SystemClocks> systemClocks_;
    async::Executor* executor_;
    async::ContinuousClock* clock_;
    async::TaskHandle<void> firstFrameWait_;
    // What the model's environment named, kept past the model's move for the content's turn.
    std::string bundleIdentifier_;
    std::shared_ptr<LogSink> logSink_;
    MainWindow window_;
    bool drawn_ = false;
    // Declared so that the lifecycle and the checker go before the model they use.
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<AppUpdateChecker> updates_;
    // The checker's offer as the window's update card reads it.
    std::unique_ptr<CheckerUpdateNotifier> updateOffer_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::unique_ptr<AppWindow> content_;
    std::unique_ptr<AppRemoteService> remote_;
    std::unique_ptr<AppPreferences> preferences_;
    bool contentBuilt_ = false;
    // Declared last: steps still waiting go before the content they build.
    TurnQueue turns_{TurnQueue::Pace::turnByTurn};
};

}  // namespace lorvane
