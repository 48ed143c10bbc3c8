// The remote control service on the bus: commands with delayed replies, refusals as errors
// that carry their script numbers, and the status announced when it changes.
#include "Platform/remote/ScriptingBridge.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/playback/RemoteRefusal.h"
#include "LorvaneRemoteAdaptor.h"
#include "MprisPlayerAdaptor.h"
#include "MprisRootAdaptor.h"

namespace lorvane::platform {

// An identifier ending in ".dev" gets its own name, so a development build and a normal one can be
// on the bus together.
QString ScriptingBridge::busName(const std::string& bundleIdentifier) {
    QString name = QStringLiteral("org.mpris.MediaPlayer2.lorvane");
    if (bundleIdentifier.ends_with(".dev")) name += QStringLiteral(".dev");
    return name;
}

// A bus error name cannot hold a minus sign, so the sign is spelled out: -5 ends in "Minus5", 5 in
// "Plus5" and 0 in "Plus0". The number is widened before it is negated, because the lowest int has
// no positive counterpart.
QString ScriptingBridge::errorName(int scriptErrorNumber) {
    QString number = QString::number(scriptErrorNumber < 0 ? -static_cast<long long>(scriptErrorNumber)
                                                           : static_cast<long long>(scriptErrorNumber));
    return QStringLiteral("org.lorvane.Lorvane.Remote.Error.") + (scriptErrorNumber < 0 ? "Minus" : "Plus") + number;
}

ScriptingBridge::ScriptingBridge(QDBusConnection connection, QString busName, async::Executor& executor, Log log)
    : connection_(std::move(connection)), busName_(std::move(busName)), executor_(executor), log_(std::move(log)),
      tasks_(executor) {
    // The adaptors are children of the bridge, so Qt deletes them with it. They must exist before
    // start() registers the object, which exports them.
    new MprisRootAdaptor(this, *this);
    new MprisPlayerAdaptor(this, *this);
    new LorvaneRemoteAdaptor(this, *this);
}

ScriptingBridge::~ScriptingBridge() {
    if (!registered_) return;
    connection_.unregisterService(busName_);
    connection_.unregisterObject(QString::fromLatin1(objectPath));
}

void ScriptingBridge::withdraw() {
    if (!registered_) return;
    // Cleared first, so later state changes send no signals and the destructor does not unregister
    // a second time.
    registered_ = false;
    connection_.unregisterService(busName_);
    connection_.unregisterObject(QString::fromLatin1(objectPath));
}

// The object is registered before the name, so a client that sees the name appear finds the
// interfaces already there. On failure the bridge stays unregistered and sends no signals.
bool ScriptingBridge::start() {
    if (!connection_.isConnected()) {
        log_.log(LogLevel::error, "Remote control unavailable: no session bus");
        return false;
    }
    if (!connection_.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors)) {
        log_.log(LogLevel::error, "Remote control unavailable: the object path is taken");
        return false;
    }
    if (!connection_.registerService(busName_)) {
        // Another instance, on another data container, answers on the first name: the desktop
        // sees both, this one by the suffix the media player interface allows.
        const QString instanceName = busName_ + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
        std::string name = busName_.toStdString();
        if (!connection_.registerService(instanceName)) {
            log_.log(LogLevel::notice, "Remote control not offered: %{public}s belongs to another instance", name);
            connection_.unregisterObject(QString::fromLatin1(objectPath));
            return false;
        }
        std::string taken = instanceName.toStdString();
        log_.log(LogLevel::notice, "Remote control offered as %{public}s: %{public}s belongs to another instance", taken, name);
        // Kept, so that withdrawing releases the name really held and not the other instance's.
        busName_ = instanceName;
    }
    registered_ = true;
    // What clients can read from now on; announce() sends only differences from this.
    announced_ = Announced{playbackStatus(), metadata(), abilities()};
    return true;
}

// The target is kept as a plain pointer and must outlive its use here. Commands that arrived
// earlier are resumed now. The waiting list is swapped out first, so a resumed caller cannot
// change the list being walked.
void ScriptingBridge::installRemoteControl(RemoteCommandTarget& target) {
    target_ = &target;
    std::vector<async::Continuation<RemoteCommandTarget*>> waiting;
    waiting.swap(waiting_);
    for (const auto& caller : waiting) caller.resume(target_);
    stateDidChange();
}

// Suspends the caller until a target is installed, so a command sent during launch is carried out
// late and not refused.
async::Task<RemoteCommandTarget*> ScriptingBridge::connected() {
    if (target_) co_return target_;
    auto wait = [this](async::Continuation<RemoteCommandTarget*> caller) { waiting_.push_back(std::move(caller)); };
    co_return co_await async::withContinuation<RemoteCommandTarget*>(wait);
}

void ScriptingBridge::perform(std::uint32_t code, const QDBusMessage& message) {
    std::optional<RemoteCommand> command = RemoteCommands::fromEventCode(code);
    if (!command) {
        refuse(message);
        return;
    }
    // Qt would otherwise send an empty reply as soon as the slot returns. The copy keeps the
    // request for the task, which finishes after the slot's argument is gone.
    message.setDelayedReply(true);
    QDBusMessage request = message;
    RemoteCommand known = *command;
    auto body = [this, known, request]() { return carryOut(known, request); };
    tasks_.spawn(body);
}

// The toggle is sent only while playing, since otherwise it could start playback. Pausing a player
// that is not playing succeeds and does nothing.
void ScriptingBridge::pause(const QDBusMessage& message) {
    if (target_ && target_->playerState() == RemotePlayerState::playing) {
        perform(RemoteCommands::eventCode(RemoteCommand::playPause), message);
        return;
    }
    message.setDelayedReply(true);
    connection_.send(message.createReply());
}

void ScriptingBridge::seekBy(qlonglong offset, const QDBusMessage& message) {
    message.setDelayedReply(true);
    QDBusMessage request = message;
    // No track marks the number as an offset; setPosition() passes a track, which marks it as an
    // absolute position.
    tasks_.spawn([this, offset, request]() { return carryOutSeek(std::nullopt, offset, request); });
}

void ScriptingBridge::setPosition(const QString& track, qlonglong position, const QDBusMessage& message) {
    message.setDelayedReply(true);
    QDBusMessage request = message;
    tasks_.spawn([this, track, position, request]() { return carryOutSeek(track, position, request); });
}

bool ScriptingBridge::canSeek() const { return target_ && target_->canSeek(); }

// The target is made ready before the song and position are read, so the seek is judged against
// the current state. Whatever comes of the seek, the caller gets a plain reply.
async::Task<void> ScriptingBridge::carryOutSeek(std::optional<QString> track, qlonglong microseconds,
                                                QDBusMessage message) {
    RemoteCommandTarget* target = co_await connected();
    co_await target->ready();
    std::optional<qlonglong> to;
    bool next = false;
    if (target->canSeek()) {
        const std::optional<Track> shown = target->shownTrack();
        const qlonglong length = lengthOf(shown);
        if (!track) {
            // At 170 s of a 200 s song, an offset of 30 s reaches the end and skips to the next
            // song, while 20 s seeks to 190 s. At 5 s, an offset of -10 s stops at 0.
            const qlonglong from = position();
            // Compared before adding, so no offset overflows.
            if (microseconds >= length - from) {
                next = true;
            } else {
                to = std::max<qlonglong>(0, from + microseconds);
            }
        } else if (*track == trackPath(shown) && microseconds >= 0 && microseconds <= length) {
            // A position meant for another song, or outside this one, changes nothing.
            to = microseconds;
        }
    }
    // The target takes seconds. The jump is announced only if the target accepted the seek.
    if (to && target->seek(static_cast<double>(*to) / 1'000'000)) positionDidJump();
    if (next) {
        try {
            co_await target->perform(RemoteCommand::nextTrack);
        } catch (...) {
            // Nothing after the song: the seek past its end changes nothing.
        }
    }
    connection_.send(message.createReply());
    stateDidChange();
}

// An object path allows only letters, digits and underscores, so the id goes in as the hex of its
// bytes: "a-1" becomes "T612d31". The leading T keeps the last part from being empty.
QString ScriptingBridge::trackPath(const std::optional<Track>& track) {
    if (!track) return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return QStringLiteral("/org/lorvane/Lorvane/Track/T") + QString::fromStdString(track->id.rawValue).toUtf8().toHex();
}

// In microseconds, so 215.5 s gives 215500000. Zero means that the length is not known.
qlonglong ScriptingBridge::lengthOf(const std::optional<Track>& track) {
    if (!track || !track->duration || !std::isfinite(*track->duration) || *track->duration <= 0) return 0;
    return static_cast<qlonglong>(std::llround(*track->duration * 1'000'000));
}

void ScriptingBridge::refuse(const QDBusMessage& message) {
    message.setDelayedReply(true);
    connection_.send(message.createErrorReply(errorName(notHandled), QStringLiteral("The command was not handled.")));
}

async::Task<void> ScriptingBridge::carryOut(RemoteCommand command, QDBusMessage message) {
    RemoteCommandTarget* target = co_await connected();
    // Kept outside the try block, so that the reply is sent after the handler is left.
    std::optional<RemoteRefusal> refusal;
    try {
        co_await target->perform(command);
    } catch (const RemoteRefusal& error) {
        refusal = error;
    } catch (...) {
        // Playback reports its own failures; the caller only learns of refusals.
    }
    if (refusal) {
        connection_.send(message.createErrorReply(errorName(RemoteRefusal::scriptErrorNumber),
                                                  QString::fromStdString(refusal->message())));
    } else {
        connection_.send(message.createReply());
    }
    // Comes after the reply, so the caller has its answer before the signals that the command
    // caused.
    stateDidChange();
}

// Before a target is installed the player counts as stopped.
std::uint32_t ScriptingBridge::playerStateCode() const {
    return RemotePlayerStates::code(target_ ? target_->playerState() : RemotePlayerState::stopped);
}

QString ScriptingBridge::playbackStatus() const {
    switch (target_ ? target_->playerState() : RemotePlayerState::stopped) {
    case RemotePlayerState::playing: return QStringLiteral("Playing");
    case RemotePlayerState::paused: return QStringLiteral("Paused");
    case RemotePlayerState::stopped: break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap ScriptingBridge::metadata() const {
    QVariantMap map;
    std::optional<Track> track = target_ ? target_->shownTrack() : std::nullopt;
    // Present even when no song is shown, since announce() compares this path to tell one song
    // from another.
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath(track))));
    if (!track) return map;
    map.insert(QStringLiteral("xesam:title"), QString::fromStdString(track->title));
    map.insert(QStringLiteral("xesam:artist"), QStringList{QString::fromStdString(track->artist)});
    map.insert(QStringLiteral("xesam:album"), QString::fromStdString(track->album));
    // An unknown length is left out, so clients are not told that the song lasts 0.
    if (const qlonglong length = lengthOf(track)) map.insert(QStringLiteral("mpris:length"), length);
    if (track->artworkURL && trustsArtwork(*track->artworkURL)) {
        map.insert(QStringLiteral("mpris:artUrl"), QString::fromStdString(track->artworkURL->absoluteString()));
    }
    return map;
}

// Negative and non-finite positions become 0, so carryOutSeek() can subtract the result without
// overflow.
qlonglong ScriptingBridge::position() const {
    double seconds = target_ ? target_->position() : 0;
    return std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 1'000'000) : 0;
}

bool ScriptingBridge::allows(RemoteCommand command) const {
    return target_ && target_->allows(command);
}

// The keys go out unchanged in PropertiesChanged, so they must match the property names declared
// on the player adaptor.
std::map<QString, bool> ScriptingBridge::abilities() const {
    return {
        {QStringLiteral("CanGoNext"), allows(RemoteCommand::nextTrack)},
        {QStringLiteral("CanGoPrevious"), allows(RemoteCommand::backTrack)},
        {QStringLiteral("CanPlay"), allows(RemoteCommand::play)},
        {QStringLiteral("CanPause"), allows(RemoteCommand::playPause)},
        {QStringLiteral("CanSeek"), canSeek()},
    };
}

void ScriptingBridge::stateDidChange() {
    // Before start() there is no announced state to compare with, and after withdraw() no name to
    // speak for.
    if (!registered_) return;
    announce();
}

void ScriptingBridge::positionDidJump() {
    if (!registered_) return;
    // A new song's position has gone out with it.
    if (!announce()) sendSeeked();
}

// Sends what differs from the last announcement and records it as announced. Returns true if the
// song changed, which tells positionDidJump() that a Seeked signal has already gone out.
bool ScriptingBridge::announce() {
    QVariantMap changed;
    QString status = playbackStatus();
    if (status != announced_.status) {
        announced_.status = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    QVariantMap data = metadata();
    const QString trackKey = QStringLiteral("mpris:trackid");
    // Only the track path decides. New artwork or a corrected length for the same song changes the
    // metadata but must not look like a new song.
    bool newSong = data.value(trackKey).value<QDBusObjectPath>().path() !=
                   announced_.metadata.value(trackKey).value<QDBusObjectPath>().path();
    if (data != announced_.metadata) {
        announced_.metadata = data;
        changed.insert(QStringLiteral("Metadata"), data);
    }
    for (const auto& [name, able] : abilities()) {
        if (announced_.abilities[name] == able) continue;
        announced_.abilities[name] = able;
        changed.insert(name, able);
    }
    // A client shows the title it holds with each position it hears, and counts a song's position
    // on from the last one it heard. At a change of song the old title is withdrawn first (a client
    // that needs one then reads the new one), the new song's own position goes out next, 0
    // included, and only then its title: no client shows the new title with the old song's
    // position, nor the old title with the new song's.
    if (newSong) {
        sendPropertiesChanged({}, {QStringLiteral("Metadata")});
        sendSeeked();
    }
    if (!changed.isEmpty()) sendPropertiesChanged(changed, {});
    return newSong;
}

// Qt does not send this signal for adaptor properties, so it is built by hand. Changed properties
// carry their values; invalidated ones are only named, and clients read them again.
void ScriptingBridge::sendPropertiesChanged(const QVariantMap& changed, const QStringList& invalidated) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << invalidated;
    connection_.send(signal);
}

void ScriptingBridge::sendSeeked() {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QStringLiteral("org.mpris.MediaPlayer2.Player"),
                                                     QStringLiteral("Seeked"));
    // Read at the moment of sending. The qlonglong goes out as the 64-bit integer that MPRIS
    // declares for Seeked.
    signal << position();
    connection_.send(signal);
}

}  // namespace lorvane::platform
