// SingleInstance: what a start does about another program on its container. The first program
// keeps the container's lock for its whole life; a later one asks it over the session bus to
// bring its window to the front and ends, or, when it cannot ask, says so and ends with a failure.
// A program that is ending has given its bus name up: a later one waits for its lock meanwhile.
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

    // Asks the program that owns `busName` to raise its window (the media player root interface's
    // Raise); true when it answered.
    static bool raiseRunning(QDBusConnection sessionBus, const QString& busName);
};

}  // namespace lorvane
