// Log: one diagnostic category writing to a sink, with printf-like lines whose placeholders say
// which arguments are public and which are private.
#pragma once

#include "LorvaneCore/foundation/LogSink.h"

#include <array>
#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lorvane {

// A line's format is a printf format whose placeholders may carry a brace group of modifiers:
// "Import failed: %{public}s description=%{private}s", "status=%{public}ld",
// "unreadable=%{bool,public}d", "%{public}@". An argument is shown only when its placeholder says
// "public" (or the log was built to show private arguments); every other one, numbers included,
// prints as "<private>". "bool" prints an argument as "true" or "false"; "%%" is a percent sign.
// "%s" and "%@" take any argument as text; the numeric conversions take numbers and print text
// arguments unchanged. A placeholder without an argument prints "<missing>"; arguments left over
// are ignored.
class Log {
public:
    // One argument of a line; text is only viewed, so it must outlive the call that logs it.
    class Argument {
    public:
        using Value = std::variant<bool, long long, unsigned long long, double, std::string_view>;

        template <std::same_as<bool> T>
        Argument(T value) : value_(value) {}
        template <std::signed_integral T>
            requires(!std::same_as<T, bool>)
        Argument(T value) : value_(static_cast<long long>(value)) {}
        template <std::unsigned_integral T>
            requires(!std::same_as<T, bool>)
        Argument(T value) : value_(static_cast<unsigned long long>(value)) {}
        template <std::floating_point T>
        Argument(T value) : value_(static_cast<double>(value)) {}
        Argument(const char* text) : value_(std::string_view(text ? text : "(null)")) {}
        Argument(std::string_view text) : value_(text) {}
        Argument(const std::string& text) : value_(std::string_view(text)) {}
        Argument(std::string&&) = delete;  // would view a string about to die

        const Value& value() const { return value_; }

    private:
        Value value_;
    };

    // A log without a sink drops every line.
    Log(std::string category, std::shared_ptr<LogSink> sink, bool showsPrivate = false);

    const std::string& category() const { return category_; }
    bool showsPrivate() const { return showsPrivate_; }

    template <typename... Arguments>
    void log(LogLevel level, std::string_view format, const Arguments&... arguments) const {
        if (!sink_ || !sink_->isEnabled(level, category_)) {
            return;
        }
        const std::array<Argument, sizeof...(Arguments)> list{Argument(arguments)...};
        sink_->write(level, category_, formatted(format, list, showsPrivate_));
    }

    template <typename... Arguments>
    void debug(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::debug, format, arguments...);
    }
    template <typename... Arguments>
    void info(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::info, format, arguments...);
    }
    template <typename... Arguments>
    void notice(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::notice, format, arguments...);
    }
    template <typename... Arguments>
    void error(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::error, format, arguments...);
    }
    template <typename... Arguments>
    void fault(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::fault, format, arguments...);
    }

    // The line a format and its arguments make.
    static std::string formatted(std::string_view format, std::span<const Argument> arguments,
                                 bool showsPrivate);

private:
    std::string category_;
    std::shared_ptr<LogSink> sink_;
    bool showsPrivate_;
};

}  // namespace lorvane
