// The claim on the container before the window shows, and the hand-over to the program that
// already holds it: a blocking call with a bound, since nothing else runs yet.
#include "Lorvane/app/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>

#include <thread>

#include "Lorvane/app/BootstrapError.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Platform/FileSystemError.h"
#include "Platform/remote/ScriptingBridge.h"

namespace lorvane {

namespace {

// A running program answers at once from its main loop; one that does not within this is hung.
constexpr int raiseTimeoutMilliseconds = 5000;

}  // namespace

SingleInstance::Claim SingleInstance::claim(const std::filesystem::path& dataHome, const std::string& bundleIdentifier,
                                            QDBusConnection sessionBus) {
    return claim(dataHome, bundleIdentifier, std::move(sessionBus), Patience{});
}

SingleInstance::Claim SingleInstance::claim(const std::filesystem::path& dataHome, const std::string& bundleIdentifier,
                                            QDBusConnection sessionBus, const Patience& patience) {
    Claim claim;
    std::filesystem::path container;
    try {
        container = ContainerBootstrap::makeContainer(bundleIdentifier, dataHome);
        claim.lock = std::make_unique<InstanceLock>(container);
    } catch (const BootstrapError&) {
        return claim;
    } catch (const platform::FileSystemError& error) {
        // Without the lock a second program could write the same store: nothing is opened.
        claim.exitCode = 1;
        claim.line = "The data folder " + ContainerBootstrap::containerFolder(dataHome, bundleIdentifier).string() +
                     " could not be locked against a second Lorvane (" + error.errorCode().message() +
                     "), so Lorvane did not start.";
        return claim;
    }
    const auto began = std::chrono::steady_clock::now();
    // Only the program holding this container is asked: another container's (the demo beside an
    // account) may own the name this build asks for first.
    const auto named = [&] { return runningName(container, sessionBus); };
    bool said = false;
    for (;;) {
        if (claim.lock->isHeld()) return claim;
        claim.lock.reset();
        if (!sessionBus.isConnected()) {
            claim.exitCode = 1;
            claim.line = "Lorvane is already running with this data; without a session bus its window cannot be "
                         "brought to the front.";
            return claim;
        }
        const auto waited = std::chrono::steady_clock::now() - began;
        // A program that gave its name up between the question and the call is ending too.
        const std::optional<QString> busName = named();
        if (busName || waited >= patience.wait) {
            if (busName && raiseRunning(sessionBus, *busName)) {
                claim.exitCode = 0;
                claim.line = "Lorvane is already running with this data; its window was brought to the front.";
                return claim;
            }
            if (named() || waited >= patience.wait) {
                claim.exitCode = 1;
                claim.line = "Lorvane is already running with this data, but its window did not answer.";
                return claim;
            }
        }
        if (!said && waited >= waitBeforeSaying && patience.sayWaiting) {
            patience.sayWaiting();
            said = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        try {
            claim.lock = std::make_unique<InstanceLock>(container);
        } catch (const platform::FileSystemError&) {
            claim.exitCode = 1;
            claim.line = "Lorvane is already running with this data, but its window did not answer.";
            return claim;
        }
    }
}

bool SingleInstance::announce(InstanceLock& lock, const QDBusConnection& sessionBus, const QString& busName) {
    // The name and the connection that owns it: a name given up and taken by another program
    // is not this one's any more.
    return lock.record((busName + QLatin1Char('\n') + sessionBus.baseService() + QLatin1Char('\n')).toStdString());
}

std::optional<QString> SingleInstance::runningName(const std::filesystem::path& container,
                                                   const QDBusConnection& sessionBus) {
    const QStringList said = QString::fromStdString(InstanceLock::recorded(container)).split(QLatin1Char('\n'));
    if (said.size() < 2 || said[0].isEmpty() || said[1].isEmpty()) return std::nullopt;
    const QDBusConnectionInterface* names = sessionBus.interface();
    if (names == nullptr) return std::nullopt;
    const QDBusReply<QString> owner = names->serviceOwner(said[0]);
    if (!owner.isValid() || owner.value() != said[1]) return std::nullopt;
    return said[0];
}

bool SingleInstance::raiseRunning(QDBusConnection sessionBus, const QString& busName) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        busName, QString::fromLatin1(platform::ScriptingBridge::objectPath), QStringLiteral("org.mpris.MediaPlayer2"),
        QStringLiteral("Raise"));
    return sessionBus.call(call, QDBus::Block, raiseTimeoutMilliseconds).type() == QDBusMessage::ReplyMessage;
}

}  // namespace lorvane
