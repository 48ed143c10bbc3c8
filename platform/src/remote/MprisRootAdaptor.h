// The MPRIS2 root interface: who the player is, and raising or quitting it.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace lorvane::platform {

class ScriptingBridge;

class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    // The parent is the object the adaptor is exported with, and it deletes the adaptor.
    MprisRootAdaptor(QObject* parent, ScriptingBridge& bridge);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    // Tells clients not to look for the MPRIS TrackList interface.
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Lorvane"); }
    // MPRIS expects the desktop file's name without its ".desktop" ending.
    QString desktopEntry() const { return QStringLiteral("org.lorvane.Lorvane"); }
    // No scheme and no type is offered, in keeping with the player interface, where OpenUri is
    // refused.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Not owned; it must outlive the adaptor.
    ScriptingBridge& bridge_;
};

}  // namespace lorvane::platform
