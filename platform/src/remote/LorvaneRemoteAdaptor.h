// Lorvane's own remote interface: any four-character command code, and the player state code,
// so every answer of the scripting interface can be reached exactly.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>

namespace lorvane::platform {

class ScriptingBridge;

class LorvaneRemoteAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.lorvane.Lorvane.Remote")
    Q_PROPERTY(uint PlayerState READ playerState)

public:
    LorvaneRemoteAdaptor(QObject* parent, ScriptingBridge& bridge);

    uint playerState() const;

public slots:
    void Perform(uint code, const QDBusMessage& message);

private:
    ScriptingBridge& bridge_;
};

}  // namespace lorvane::platform
