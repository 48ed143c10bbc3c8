// LogFactory: how the composition root makes the program's logs, one per category, all over one
// sink and one decision on private arguments.
#pragma once

#include "LorvaneCore/foundation/Log.h"

#include <QProcessEnvironment>

#include <memory>
#include <string>

namespace lorvane::platform {

class LogFactory {
public:
    LogFactory(std::shared_ptr<LogSink> sink, bool showsPrivate);

    // Logs on Qt logging categories under the bundle identifier; private arguments are shown
    // only when LORVANE_LOG_PRIVATE is "1" in the environment.
    static LogFactory fromEnvironment(
        std::string bundleIdentifier,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    Log log(std::string category) const;
    bool showsPrivate() const { return showsPrivate_; }

private:
    std::shared_ptr<LogSink> sink_;
    bool showsPrivate_;
};

}  // namespace lorvane::platform
