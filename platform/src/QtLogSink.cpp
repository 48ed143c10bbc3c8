// QtLogSink: categories made on demand under a lock, lines handed to Qt's message logger.
#include "Platform/QtLogSink.h"

#include <QMessageLogger>

namespace lorvane::platform {

// Maps each category name to a Qt category, made at first use and kept, and each level to one of
// Qt's. Both the enabled check and the write go through the same lookup, so Qt's filter rules
// apply alike to both.
QtLogSink::Category::Category(std::string qualifiedName)
    : name(std::move(qualifiedName)), category(name.c_str()) {}

QtLogSink::QtLogSink(std::string bundleIdentifier)
    : bundleIdentifier_(std::move(bundleIdentifier)) {}

QtLogSink::~QtLogSink() = default;

const QLoggingCategory& QtLogSink::qtCategory(std::string_view category) const {
    const std::lock_guard lock(mutex_);
    auto found = categories_.find(category);
    if (found == categories_.end()) {
        // QLoggingCategory keeps the character pointer it is given, so the name and the category
        // live together on the heap, where growth of the map cannot move them.
        auto made = std::make_unique<Category>(bundleIdentifier_ + "." + std::string(category));
        found = categories_.emplace(std::string(category), std::move(made)).first;
    }
    return found->second->category;
}

bool QtLogSink::isEnabled(LogLevel level, std::string_view category) const {
    const QLoggingCategory& qt = qtCategory(category);
    switch (level) {
    case LogLevel::debug:
        return qt.isDebugEnabled();
    // Qt has no level between info and warning, so notice shares info.
    case LogLevel::info:
    case LogLevel::notice:
        return qt.isInfoEnabled();
    case LogLevel::error:
        return qt.isWarningEnabled();
    case LogLevel::fault:
        return qt.isCriticalEnabled();
    }
    return false;
}

void QtLogSink::write(LogLevel level, std::string_view category, std::string_view message) {
    const QLoggingCategory& qt = qtCategory(category);
    // A string_view need not end in a null character, which %s relies on.
    const std::string text(message);
    const QMessageLogger logger;
    switch (level) {
    case LogLevel::debug:
        // Passed as an argument, not as the format, so a percent sign in the message prints as it
        // is.
        logger.debug(qt, "%s", text.c_str());
        break;
    case LogLevel::info:
    case LogLevel::notice:
        logger.info(qt, "%s", text.c_str());
        break;
    case LogLevel::error:
        logger.warning(qt, "%s", text.c_str());
        break;
    case LogLevel::fault:
        logger.critical(qt, "%s", text.c_str());
        break;
    }
}

}  // namespace lorvane::platform
