// A session bus of a test's own (dbus-daemon on a socket in a scratch folder), so remote control
// is tried without reaching the desktop's bus.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "support/RunOnEventLoop.h"

extern char** environ;

namespace lorvane::testing {

class PrivateBus {
public:
    PrivateBus() {
        QString socket = folder.filePath("bus");
        address = "unix:path=" + socket;
        started = spawnDaemon() && spinUntil([&] { return QFile::exists(socket); }, realIOLimit);
    }
    ~PrivateBus() {
        for (const QString& name : names) QDBusConnection::disconnectFromBus(name);
        if (daemon <= 0) return;
        ::kill(daemon, SIGTERM);
        int status = 0;
        ::waitpid(daemon, &status, 0);
    }
    // A connection under its own name; the bus closes it when it ends.
    QDBusConnection connect(const QString& name) {
        names.push_back(name);
        return QDBusConnection::connectToBus(address, name);
    }

    QTemporaryDir folder;
    QString address;
    pid_t daemon = 0;
    bool started = false;
    QStringList names;

private:
    // Started with posix_spawn, not QProcess: Qt starts its children with clone(CLONE_VM |
    // CLONE_VFORK), and ThreadSanitizer's clone hook then undoes its fork bookkeeping twice on the
    // one thread state parent and child share. From there on the test's main thread is deaf to it:
    // its locks and waits go unseen (every hand-over to another thread reads as a race) and the
    // races it would itself find go unreported. glibc's posix_spawn clones internally, past the hook.
    bool spawnDaemon() {
        const QByteArray addressArgument = ("--address=" + address).toLocal8Bit();
        char program[] = "dbus-daemon";
        char session[] = "--session";
        char noFork[] = "--nofork";
        char noPidFile[] = "--nopidfile";
        char* arguments[] = {program, session, noFork, noPidFile, const_cast<char*>(addressArgument.constData()), nullptr};
        // Its own lines would mix into the test's output.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int failed = ::posix_spawnp(&daemon, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) daemon = 0;
        return !failed;
    }
};

}  // namespace lorvane::testing
