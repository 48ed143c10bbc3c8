// LogFactory: the one place that reads the switch for private log arguments.
#include "Platform/LogFactory.h"

#include "Platform/QtLogSink.h"

namespace lorvane::platform {

// Hands out logs that share one sink and one setting for private arguments. The environment is
// read once, when the factory is made, so a later change reaches no log it gives out.
LogFactory::LogFactory(std::shared_ptr<LogSink> sink, bool showsPrivate)
    : sink_(std::move(sink)), showsPrivate_(showsPrivate) {}

LogFactory LogFactory::fromEnvironment(std::string bundleIdentifier,
                                       const QProcessEnvironment& environment) {
    // Only the exact value 1 turns this on; an unset variable leaves it off.
    const bool showsPrivate = environment.value(QStringLiteral("LORVANE_LOG_PRIVATE")) == u"1";
    return LogFactory(std::make_shared<QtLogSink>(std::move(bundleIdentifier)), showsPrivate);
}

Log LogFactory::log(std::string category) const {
    return Log(std::move(category), sink_, showsPrivate_);
}

}  // namespace lorvane::platform
