// AppRemoteService: the remote control the running program offers on the session bus (MPRIS2
// and Lorvane's own interface), told of every playback change the desktop shows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QDBusConnection>
#include <QObject>

#include "Lorvane/app/AppModel.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "Platform/remote/ScriptingBridge.h"

namespace lorvane {

class AppRemoteService final : public QObject {
    Q_OBJECT

public:
    struct Parts {
        // The bus name follows the bundle identifier: the development build has its own.
        std::string bundleIdentifier;
        std::shared_ptr<LogSink> logSink;
        std::function<void()> raise = [] {};
        std::function<void()> quit = [] {};
    };

    // Offers the service at once; without a session bus, or with the name owned by another
    // instance, it logs one line and stays silent. Commands wait until install.
    AppRemoteService(AppModel& model, QDBusConnection connection, Parts parts, QObject* parent = nullptr);
    ~AppRemoteService() override;

    // Hands the model's remote control to the bus service; it still holds commands until the
    // model's start sequence marks it ready.
    void install();

    bool isOffered() const { return offered_; }
    platform::ScriptingBridge& bridge() { return *bridge_; }

private:
    AppModel& model_;
    std::unique_ptr<platform::ScriptingBridge> bridge_;
    bool offered_ = false;
};

}  // namespace lorvane
