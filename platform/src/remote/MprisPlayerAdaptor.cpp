// MPRIS2 transport mapped onto the remote command codes.
#include "MprisPlayerAdaptor.h"

#include "LorvaneCore/playback/RemoteCommand.h"
#include "Platform/remote/ScriptingBridge.h"

namespace lorvane::platform {

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, ScriptingBridge& bridge)
    : QDBusAbstractAdaptor(parent), bridge_(bridge) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    return bridge_.playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return bridge_.metadata();
}

// In microseconds, the unit MPRIS uses, while the player itself counts in seconds.
qlonglong MprisPlayerAdaptor::position() const {
    return bridge_.position();
}

bool MprisPlayerAdaptor::canGoNext() const {
    return bridge_.allows(RemoteCommand::nextTrack);
}

bool MprisPlayerAdaptor::canGoPrevious() const {
    return bridge_.allows(RemoteCommand::backTrack);
}

bool MprisPlayerAdaptor::canPlay() const {
    return bridge_.allows(RemoteCommand::play);
}

// There is no separate pause command to ask about, so the toggle's permission stands for it.
bool MprisPlayerAdaptor::canPause() const {
    return bridge_.allows(RemoteCommand::playPause);
}

bool MprisPlayerAdaptor::canSeek() const {
    return bridge_.canSeek();
}

// Goes through the event code, so MPRIS calls and four-character codes share one path in the
// bridge, with the same refusals and delayed replies.
void MprisPlayerAdaptor::PlayPause(const QDBusMessage& message) {
    bridge_.perform(RemoteCommands::eventCode(RemoteCommand::playPause), message);
}

void MprisPlayerAdaptor::Play(const QDBusMessage& message) {
    bridge_.perform(RemoteCommands::eventCode(RemoteCommand::play), message);
}

void MprisPlayerAdaptor::Next(const QDBusMessage& message) {
    bridge_.perform(RemoteCommands::eventCode(RemoteCommand::nextTrack), message);
}

void MprisPlayerAdaptor::Previous(const QDBusMessage& message) {
    bridge_.perform(RemoteCommands::eventCode(RemoteCommand::backTrack), message);
}

// Not the plain toggle: Pause must leave a paused player paused, so the bridge looks at the state
// first.
void MprisPlayerAdaptor::Pause(const QDBusMessage& message) {
    bridge_.pause(message);
}

void MprisPlayerAdaptor::Stop(const QDBusMessage& message) {
    bridge_.refuse(message);
}

// The offset is relative, in microseconds, and negative to go back.
void MprisPlayerAdaptor::Seek(qlonglong offset, const QDBusMessage& message) {
    bridge_.seekBy(offset, message);
}

// The position is absolute. The track path goes along so that the bridge can ignore a request
// meant for a song no longer shown.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& track, qlonglong position, const QDBusMessage& message) {
    bridge_.setPosition(track.path(), position, message);
}

void MprisPlayerAdaptor::OpenUri(const QString&, const QDBusMessage& message) {
    bridge_.refuse(message);
}

}  // namespace lorvane::platform
