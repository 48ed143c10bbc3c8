// Remote control over the session bus, so desktop media keys, panels and scripts drive
// playback: the MPRIS2 player at /org/mpris/MediaPlayer2 and Lorvane's own interface
// org.lorvane.Lorvane.Remote, whose Perform takes the four-character command codes. A command
// that arrives before the application has handed over its remote control waits for it, with
// the caller's reply delayed until the command has run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskScope.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/URL.h"
#include "Platform/remote/RemoteCommandTarget.h"

namespace lorvane::platform {

class ScriptingBridge final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* remoteInterface = "org.lorvane.Lorvane.Remote";
    // Script error numbers as the remote callers know them.
    static constexpr int notHandled = -1708;

    // The bus name for a bundle identifier: "org.mpris.MediaPlayer2.lorvane", with ".dev" for
    // the development build. A second program (the demo beside an account) answers on it with
    // ".instance" and its process id added.
    static QString busName(const std::string& bundleIdentifier);
    // The D-Bus error name that carries a script error number ("….Error.Minus1708").
    static QString errorName(int scriptErrorNumber);

    ScriptingBridge(QDBusConnection connection, QString busName, async::Executor& executor, Log log);
    ~ScriptingBridge() override;

    // Registers the object and asks for the name, or, when another instance owns it, the name with
    // this instance's suffix; false, logged, when neither can be had.
    bool start();
    // The name this bridge answers on; empty until it started.
    const QString& offeredName() const { return registered_ ? busName_ : none_; }
    const QDBusConnection& connection() const { return connection_; }
    // Gives the bus name up (the program is ending): a later start finds no one to hand over to
    // and waits for the container's lock instead.
    void withdraw();
    void installRemoteControl(RemoteCommandTarget& target);
    // Commands that arrived before the remote control was handed over.
    std::size_t waitingCount() const { return waiting_.size(); }
    // Announces to the bus what changed of the playback status, the song and what the transport
    // commands can do; at a change of song the old title is withdrawn, then the new song's
    // position goes out as a seek, then its title.
    void stateDidChange();
    // The position was set rather than played on to.
    void positionDidJump();

    std::function<void()> raise = [] {};
    std::function<void()> quit = [] {};
    // Which artwork addresses the desktop may be told to load; none by default.
    std::function<bool(const URL&)> trustsArtwork = [](const URL&) { return false; };

    // For the adaptors.
    void perform(std::uint32_t code, const QDBusMessage& message);
    void refuse(const QDBusMessage& message);
    // Pauses when playing; otherwise there is nothing to do.
    void pause(const QDBusMessage& message);
    // Moves the position by `offset` microseconds (past the end: the next song), or to `position`
    // microseconds of the song whose track id is `track`; nothing while the song cannot seek.
    void seekBy(qlonglong offset, const QDBusMessage& message);
    void setPosition(const QString& track, qlonglong position, const QDBusMessage& message);
    bool canSeek() const;
    QString playbackStatus() const;
    QVariantMap metadata() const;
    std::uint32_t playerStateCode() const;
    // Microseconds into the shown song.
    qlonglong position() const;
    bool allows(RemoteCommand command) const;

private:
    async::Task<void> carryOut(RemoteCommand command, QDBusMessage message);
    async::Task<void> carryOutSeek(std::optional<QString> track, qlonglong microseconds, QDBusMessage message);
    // The shown song's track id, its length in microseconds (0 when unknown).
    static QString trackPath(const std::optional<Track>& track);
    static qlonglong lengthOf(const std::optional<Track>& track);
    async::Task<RemoteCommandTarget*> connected();

    QDBusConnection connection_;
    QString busName_;
    QString none_;
    async::Executor& executor_;
    Log log_;
    RemoteCommandTarget* target_ = nullptr;
    std::vector<async::Continuation<RemoteCommandTarget*>> waiting_;
    struct Announced {
        QString status;
        QVariantMap metadata;
        std::map<QString, bool> abilities;
    };
    std::map<QString, bool> abilities() const;
    // Sends PropertiesChanged for what changed since the last announcement; true for a new song.
    bool announce();
    void sendSeeked();
    void sendPropertiesChanged(const QVariantMap& changed, const QStringList& invalidated);

    Announced announced_;
    bool registered_ = false;
    async::TaskScope tasks_;
};

}  // namespace lorvane::platform
