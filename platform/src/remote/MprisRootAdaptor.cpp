// Raising and quitting go to the application's handlers.
#include "MprisRootAdaptor.h"

#include "Platform/remote/ScriptingBridge.h"

namespace lorvane::platform {

MprisRootAdaptor::MprisRootAdaptor(QObject* parent, ScriptingBridge& bridge)
    : QDBusAbstractAdaptor(parent), bridge_(bridge) {}

void MprisRootAdaptor::Raise() {
    bridge_.raise();
}

void MprisRootAdaptor::Quit() {
    bridge_.quit();
}

}  // namespace lorvane::platform
