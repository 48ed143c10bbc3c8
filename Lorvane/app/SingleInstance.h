// SingleInstance: what a start does about another program on its container. The first program
// keeps the container's lock for its whole life and says in it which bus name it answers on (the
// demo's container and the account's each have a program of their own, on names of their own); a
// later start asks that program over the session bus to bring its window to the front and ends,
// or, when it cannot ask, says so and ends with a failure. A program that is ending has given its
// bus name up: a later one waits for its lock meanwhile.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QString>

#include "Lorvane/app/InstanceLock.h"

namespace lorvane {

class SingleInstance {
public:
    struct Claim {
        // Held while this program runs.
        std::unique_ptr<InstanceLock> lock;
        // Set when this program ends here, with that exit status.
        std::optional<int> exitCode;
        // One line for the terminal: a status when the program ends with 0, else an alert.
        std::optional<std::string> line;
    };

    // How long a start waits for the lock of a program that holds it without a name on the bus
    // (one that is ending, or still starting), and what it says once it has waited a second.
    struct Patience {
        std::chrono::milliseconds wait{0};
        std::function<void()> sayWaiting;
    };
    static constexpr std::chrono::milliseconds waitBeforeSaying{1000};

    // Makes the container when it is missing and tries its lock. A container that fails its
    // checks is left to the start sequence, which shows why and opens no store.
    static Claim claim(const std::filesystem::path& dataHome, const std::string& bundleIdentifier,
                       QDBusConnection sessionBus, const Patience& patience);
    // The same without waiting.
    static Claim claim(const std::filesystem::path& dataHome, const std::string& bundleIdentifier,
                       QDBusConnection sessionBus);

    // Says in the held lock which name on `sessionBus` this program answers on, for the starts on
    // its container that hand over to it; false when the lock file cannot be written.
    static bool announce(InstanceLock& lock, const QDBusConnection& sessionBus, const QString& busName);
    // The name the program holding `container` answers on, while that program owns it; none while
    // it has said none (still starting), or has given it up (ending).
    static std::optional<QString> runningName(const std::filesystem::path& container, const QDBusConnection& sessionBus);

    // Asks the program that owns `busName` to raise its window (the media player root interface's
    // Raise); true when it answered.
    static bool raiseRunning(QDBusConnection sessionBus, const QString& busName);
};

}  // namespace lorvane
