// Perform and PlayerState on the bridge.
#include "LorvaneRemoteAdaptor.h"

#include "Platform/remote/ScriptingBridge.h"

namespace lorvane::platform {

LorvaneRemoteAdaptor::LorvaneRemoteAdaptor(QObject* parent, ScriptingBridge& bridge)
    : QDBusAbstractAdaptor(parent), bridge_(bridge) {}

uint LorvaneRemoteAdaptor::playerState() const {
    return bridge_.playerStateCode();
}

// Codes are not checked here: the bridge answers an unknown one with an error. It sends the reply
// itself, so the slot returns nothing.
void LorvaneRemoteAdaptor::Perform(uint code, const QDBusMessage& message) {
    bridge_.perform(code, message);
}

}  // namespace lorvane::platform
