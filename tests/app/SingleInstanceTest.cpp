// One program per data container: the lock that a second start finds held, also after the first
// program was killed, and what the second start does then: raise the running window over the
// session bus and end with 0, or say in one line why it cannot and end with 1.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include <QDBusConnection>
#include <QObject>
#include <QThread>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/InstanceLock.h"
#include "Lorvane/app/SingleInstance.h"
#include "support/PrivateBus.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace single_instance_test {
namespace {

namespace fs = std::filesystem;

const std::string release(ContainerBootstrap::releaseBundleIdentifier);

// The running program's part, as the media player service offers it: Raise on the root
// interface, answered from a thread of its own while the test waits on the call.
class StandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")

public:
    std::atomic<int> raised{0};

public slots:
    Q_SCRIPTABLE void Raise() { ++raised; }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    fs::path dataHome() const { return scratch.path() / "share"; }
    fs::path container() const { return dataHome() / release; }

    static QDBusConnection noBus() {
        return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/lorvane-test-bus"),
                                             QStringLiteral("lorvane-no-bus"));
    }

    test::ScratchFolder scratch;
};

TEST_F(SingleInstanceTest, TheContainerIsHeldByOneProgramAtATimeAndFreedWhenItDies) {
    fs::create_directories(container());
    {
        InstanceLock first(container());
        EXPECT_TRUE(first.isHeld());
        EXPECT_FALSE(InstanceLock(container()).isHeld());
    }
    EXPECT_TRUE(InstanceLock(container()).isHeld());

    // Another program holds it and is killed: nothing is left for anyone to clean up.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(container());
        const char byte = held.isHeld() ? 1 : 0;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(byte, 1);
    EXPECT_FALSE(InstanceLock(container()).isHeld());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(InstanceLock(container()).isHeld());
}

TEST_F(SingleInstanceTest, TheFirstStartKeepsTheLockAndASecondOneWithoutABusSaysSoInOneLine) {
    SingleInstance::Claim first = SingleInstance::claim(dataHome(), release, noBus());
    ASSERT_TRUE(first.lock);
    EXPECT_TRUE(first.lock->isHeld());
    EXPECT_EQ(first.exitCode, std::nullopt);
    EXPECT_EQ(first.line, std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(container() / "instance.lock"));

    const SingleInstance::Claim second = SingleInstance::claim(dataHome(), release, noBus());
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.exitCode, 1);
    ASSERT_TRUE(second.line);
    EXPECT_EQ(second.line->find('\n'), std::string::npos);
    EXPECT_NE(second.line->find("session bus"), std::string::npos) << *second.line;

    // A container that fails its checks is the start sequence's to report, in the window.
    const SingleInstance::Claim unsafe = SingleInstance::claim("relative/share", release, noBus());
    EXPECT_FALSE(unsafe.lock);
    EXPECT_EQ(unsafe.exitCode, std::nullopt);
    EXPECT_EQ(unsafe.line, std::nullopt);
}

TEST_F(SingleInstanceTest, ASecondStartRaisesTheRunningWindowOverTheSessionBus) {
    lorvane::testing::PrivateBus bus;
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    const SingleInstance::Claim first = SingleInstance::claim(dataHome(), release, bus.connect("first"));
    ASSERT_TRUE(first.lock && first.lock->isHeld());

    // Nobody on the bus answers for the running program yet.
    const SingleInstance::Claim unanswered = SingleInstance::claim(dataHome(), release, bus.connect("second"));
    EXPECT_EQ(unanswered.exitCode, 1);
    ASSERT_TRUE(unanswered.line);
    EXPECT_EQ(unanswered.line->find('\n'), std::string::npos);

    QThread thread;
    StandIn standIn;
    standIn.moveToThread(&thread);
    thread.start();
    QDBusConnection service = bus.connect("service");
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &standIn,
                                       QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.mpris.MediaPlayer2.lorvane")));
    // The name is on the bus, but the holder has not said it is its own yet (it is still starting).
    const SingleInstance::Claim early = SingleInstance::claim(dataHome(), release, bus.connect("early"));
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_EQ(standIn.raised, 0);
    ASSERT_TRUE(SingleInstance::announce(*first.lock, service, QStringLiteral("org.mpris.MediaPlayer2.lorvane")));

    const SingleInstance::Claim raising = SingleInstance::claim(dataHome(), release, bus.connect("third"));
    EXPECT_FALSE(raising.lock);
    EXPECT_EQ(raising.exitCode, 0);
    EXPECT_EQ(standIn.raised, 1);
    service.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
    thread.quit();
    thread.wait();
}

// The demo and an account run at once, each in its own container and on its own name: a start
// raises the program of its own container, whichever took the first name, and a start whose own
// container is free starts rather than raising the other's window.
TEST_F(SingleInstanceTest, AStartRaisesTheProgramOfItsOwnContainerNotTheOtherModes) {
    lorvane::testing::PrivateBus bus;
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    const fs::path account = dataHome();
    const fs::path demo = scratch.path() / "demo-share";
    struct Running {
        fs::path dataHome;
        SingleInstance::Claim claim;
        QDBusConnection connection;
        StandIn standIn;
    };
    const QString first = QStringLiteral("org.mpris.MediaPlayer2.lorvane");
    const QString second = QStringLiteral("org.mpris.MediaPlayer2.lorvane.instance42");
    struct Case {
        const char* name;
        bool accountFirst;  // Which of the two took the first name.
    };
    for (const Case c : {Case{"the account took the first name", true}, Case{"the demo took the first name", false}}) {
        SCOPED_TRACE(c.name);
        QThread thread;
        thread.start();
        std::vector<std::unique_ptr<Running>> running;
        for (const fs::path& home : {account, demo}) {
            auto program = std::unique_ptr<Running>(new Running{home, SingleInstance::claim(home, release, bus.connect(QString::fromStdString(home.filename().string() + "-claim"))),
                                                                bus.connect(QString::fromStdString(home.filename().string() + "-service")), {}});
            ASSERT_TRUE(program->claim.lock && program->claim.lock->isHeld());
            program->standIn.moveToThread(&thread);
            ASSERT_TRUE(program->connection.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &program->standIn,
                                                           QDBusConnection::ExportScriptableSlots));
            const bool takesFirst = (home == account) == c.accountFirst;
            ASSERT_TRUE(program->connection.registerService(takesFirst ? first : second));
            ASSERT_TRUE(SingleInstance::announce(*program->claim.lock, program->connection, takesFirst ? first : second));
            running.push_back(std::move(program));
        }
        for (std::size_t own = 0; own < running.size(); ++own) {
            const std::size_t other = 1 - own;
            const int ownBefore = running[own]->standIn.raised;
            const int otherBefore = running[other]->standIn.raised;
            const SingleInstance::Claim third = SingleInstance::claim(running[own]->dataHome, release, bus.connect("third"));
            EXPECT_FALSE(third.lock);
            EXPECT_EQ(third.exitCode, 0);
            EXPECT_EQ(running[own]->standIn.raised, ownBefore + 1) << "its own window was not raised";
            EXPECT_EQ(running[other]->standIn.raised, otherBefore) << "the other mode's window was raised";
        }
        // The account's program ends; the demo's keeps running, on whichever name it took.
        running[0]->connection.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
        running[0]->connection.unregisterService(c.accountFirst ? first : second);
        running[0]->claim.lock.reset();
        const int demoBefore = running[1]->standIn.raised;
        const SingleInstance::Claim started = SingleInstance::claim(account, release, bus.connect("fourth"));
        EXPECT_TRUE(started.lock && started.lock->isHeld()) << "the account's start did not start";
        EXPECT_EQ(started.exitCode, std::nullopt);
        EXPECT_EQ(running[1]->standIn.raised, demoBefore) << "the demo's window was raised";
        running[1]->connection.unregisterObject(QStringLiteral("/org/mpris/MediaPlayer2"));
        running[1]->connection.unregisterService(c.accountFirst ? second : first);
        thread.quit();
        thread.wait();
    }
}

// A program that holds the lock with no name on the bus is ending (or still starting): a start
// given patience waits for its lock and starts, rather than ending with nothing running.
TEST_F(SingleInstanceTest, AStartWaitsForTheLockOfAProgramWithoutANameAndThenStarts) {
    lorvane::testing::PrivateBus bus;
    ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
    SingleInstance::Claim ending = SingleInstance::claim(dataHome(), release, bus.connect("ending"));
    ASSERT_TRUE(ending.lock && ending.lock->isHeld());

    std::promise<void> asked;
    std::future<SingleInstance::Claim> waiting = std::async(std::launch::async, [&] {
        QDBusConnection connection = bus.connect("waiting");
        asked.set_value();
        return SingleInstance::claim(dataHome(), release, connection,
                                     SingleInstance::Patience{std::chrono::minutes(1), {}});
    });
    asked.get_future().wait();
    // The ending program's lock goes with it.
    ending.lock.reset();
    const SingleInstance::Claim started = waiting.get();
    ASSERT_TRUE(started.lock);
    EXPECT_TRUE(started.lock->isHeld());
    EXPECT_EQ(started.exitCode, std::nullopt);
}

}  // namespace
}  // namespace single_instance_test
}  // namespace lorvane

#include "SingleInstanceTest.moc"
