// QtLogSink: the program's LogSink, one Qt logging category per log category, named after the
// bundle identifier ("org.lorvane.Lorvane.Playback"), so QT_LOGGING_RULES can filter them.
#pragma once

#include "LorvaneCore/foundation/LogSink.h"

#include <QLoggingCategory>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lorvane::platform {

// Levels go to Qt's message types: debug to debug, info and notice to info, error to warning,
// fault to critical (never to fatal, which would end the program).
class QtLogSink final : public LogSink {
public:
    explicit QtLogSink(std::string bundleIdentifier);
    ~QtLogSink() override;

    bool isEnabled(LogLevel level, std::string_view category) const override;
    void write(LogLevel level, std::string_view category, std::string_view message) override;

private:
    // QLoggingCategory keeps the pointer to its name, so the name lives beside it.
    struct Category {
        explicit Category(std::string qualifiedName);

        const std::string name;
        QLoggingCategory category;
    };

    // Made on first use and kept for the sink's life.
    const QLoggingCategory& qtCategory(std::string_view category) const;

    std::string bundleIdentifier_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::unique_ptr<Category>, std::less<>> categories_;
};

}  // namespace lorvane::platform
