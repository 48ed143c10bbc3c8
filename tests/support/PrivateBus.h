// A session bus of a test's own (dbus-daemon on a socket in a scratch folder), so remote control
// is tried without reaching the desktop's bus.
#pragma once

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "support/RunOnEventLoop.h"

namespace lorvane::testing {

class PrivateBus {
public:
    PrivateBus() {
        QString socket = folder.filePath("bus");
        address = "unix:path=" + socket;
        daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--address=" + address});
        started = daemon.waitForStarted(realIOLimit.count()) && spinUntil([&] { return QFile::exists(socket); }, realIOLimit);
    }
    ~PrivateBus() {
        for (const QString& name : names) QDBusConnection::disconnectFromBus(name);
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    // A connection under its own name; the bus closes it when it ends.
    QDBusConnection connect(const QString& name) {
        names.push_back(name);
        return QDBusConnection::connectToBus(address, name);
    }

    QTemporaryDir folder;
    QString address;
    QProcess daemon;
    bool started = false;
    QStringList names;
};

}  // namespace lorvane::testing
