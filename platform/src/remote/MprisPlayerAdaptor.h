// The MPRIS2 player interface: the four transport commands through the remote command policy,
// seeking as the now-playing bar does, the playback status, the shown song and its position; Stop
// and OpenUri answer "not handled".
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace lorvane::platform {

class ScriptingBridge;

class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ yes)

public:
    MprisPlayerAdaptor(QObject* parent, ScriptingBridge& bridge);

    QString playbackStatus() const;
    QVariantMap metadata() const;
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    double rate() const { return 1.0; }
    double volume() const { return 1.0; }
    bool yes() const { return true; }

signals:
    // Sent by the bridge itself; declared so that clients find it in the introspection.
    void Seeked(qlonglong Position);

public slots:
    void PlayPause(const QDBusMessage& message);
    void Play(const QDBusMessage& message);
    void Next(const QDBusMessage& message);
    void Previous(const QDBusMessage& message);
    void Pause(const QDBusMessage& message);
    void Stop(const QDBusMessage& message);
    void Seek(qlonglong offset, const QDBusMessage& message);
    void SetPosition(const QDBusObjectPath& track, qlonglong position, const QDBusMessage& message);
    void OpenUri(const QString& uri, const QDBusMessage& message);

private:
    ScriptingBridge& bridge_;
};

}  // namespace lorvane::platform
