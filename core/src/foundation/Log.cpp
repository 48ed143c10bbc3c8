// Formatting of Log lines: placeholders with their privacy modifiers, each argument rendered by its
// conversion or masked as "<private>".
#include "LorvaneCore/foundation/Log.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <type_traits>

namespace lorvane {
namespace {

// Builds a log line by copying the format up to each "%" and replacing the placeholder found there
// with an argument. parsePlaceholder splits it into privacy modifiers, flags with width and
// precision, and conversion; formatted decides between the value, the mask and the missing mark;
// rendered picks the text by the argument's type and the conversion. Arguments are used in order,
// one for each placeholder except "%%". An argument not marked public is masked unless the log
// shows private values.
constexpr std::string_view privateText = "<private>";
constexpr std::string_view missingText = "<missing>";

struct Placeholder {
    std::size_t length = 0;       // characters of the format it spans, "%" included
    bool isPublic = false;
    bool isBool = false;
    std::string_view printfSpec;  // flags, width and precision as written
    char conversion = 0;
};

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a comma-separated list such as "public, bool", trimming spaces around each word and
// ignoring words it does not know.
void applyModifiers(std::string_view modifiers, Placeholder& placeholder) {
    bool isPrivate = false;
    while (!modifiers.empty()) {
        const auto comma = modifiers.find(',');
        std::string_view token = modifiers.substr(0, comma);
        while (!token.empty() && token.front() == ' ') {
            token.remove_prefix(1);
        }
        while (!token.empty() && token.back() == ' ') {
            token.remove_suffix(1);
        }
        if (token == "public") {
            placeholder.isPublic = true;
        } else if (token == "private" || token == "sensitive") {
            isPrivate = true;
        } else if (token == "bool" || token == "BOOL") {
            placeholder.isBool = true;
        }
        // Without a further comma the rest is dropped whole, which ends the loop.
        modifiers.remove_prefix(comma == std::string_view::npos ? modifiers.size() : comma + 1);
    }
    // Private wins whatever the order, so "public,private" stays masked.
    placeholder.isPublic = placeholder.isPublic && !isPrivate;
}

// Skips at most three digits; a longer run makes the placeholder unreadable.
bool skipNumber(std::string_view format, std::size_t& index) {
    const std::size_t start = index;
    while (index < format.size() && isDecimalDigit(format[index])) {
        ++index;
    }
    // The limit keeps width and precision at 999 or less, which bounds how long a printed number
    // can get.
    return index - start <= 3;
}

void skipLengthModifier(std::string_view format, std::size_t& index) {
    // The two-letter modifiers come first, or "hh" would match as "h" and leave an "h" where the
    // conversion is expected.
    for (const std::string_view modifier : {"hh", "ll", "h", "l", "q", "L", "z", "t", "j"}) {
        if (format.substr(index).starts_with(modifier)) {
            index += modifier.size();
            return;
        }
    }
}

// The placeholder at the start of the text (which begins with "%"), or nothing when the "%" starts
// no placeholder this log understands; such a "%" is printed as it stands.
std::optional<Placeholder> parsePlaceholder(std::string_view format) {
    Placeholder placeholder;
    std::size_t index = 1;
    if (index < format.size() && format[index] == '{') {
        const auto close = format.find('}', index);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // Only what stands between the braces is passed on; an empty pair leaves the placeholder
        // private.
        applyModifiers(format.substr(index + 1, close - index - 1), placeholder);
        index = close + 1;
    }
    const std::size_t specStart = index;
    while (index < format.size() && std::string_view("-+ #0").find(format[index]) != std::string_view::npos) {
        ++index;
    }
    if (!skipNumber(format, index)) {
        return std::nullopt;
    }
    if (index < format.size() && format[index] == '.') {
        ++index;
        if (!skipNumber(format, index)) {
            return std::nullopt;
        }
    }
    // For "%{public}05.2lf" this is "05.2"; the "l" is then skipped, "f" is the conversion and the
    // length is 15.
    placeholder.printfSpec = format.substr(specStart, index - specStart);
    skipLengthModifier(format, index);
    if (index >= format.size() ||
        std::string_view("diuoxXfFeEgGaAcs@%").find(format[index]) == std::string_view::npos) {
        return std::nullopt;
    }
    placeholder.conversion = format[index];
    placeholder.length = index + 1;
    return placeholder;
}

template <typename Number>
std::string printed(const Placeholder& placeholder, const char* lengthModifier, Number number) {
    std::string pattern = "%";
    pattern += placeholder.printfSpec;
    pattern += lengthModifier;
    pattern += placeholder.conversion;
    char buffer[128];
    const int size = std::snprintf(buffer, sizeof buffer, pattern.c_str(), number);
    if (size < 0) {
        return {};
    }
    if (static_cast<std::size_t>(size) < sizeof buffer) {
        return std::string(buffer, static_cast<std::size_t>(size));
    }
    // The size leaves out the terminator, so "%0200d" gives 200, does not fit the 128 bytes and is
    // printed again. The second call's terminator lands on the string's own closing null.
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern.c_str(), number);
    return text;
}

std::string shortestText(double number) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // so 0.1 prints as "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string plainText(const Log::Argument::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, double>) {
                return shortestText(v);
            } else if constexpr (std::is_same_v<V, std::string_view>) {
                return std::string(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

// Text counts as true when it is not empty, so even the text "false" renders as "true" under the
// bool modifier.
bool truthOf(const Log::Argument::Value& value) {
    return std::visit(
        [](const auto& v) -> bool {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
                return !v.empty();
            } else {
                return v != 0;
            }
        },
        value);
}

// The argument as the number a conversion wants; only called for numbers.
template <typename Number>
Number numberAs(const Log::Argument::Value& value) {
    return std::visit(
        [](const auto& v) -> Number {
            // This branch exists so that the visitor compiles for text too, which has no cast to a
            // number.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
                return Number{};
            } else {
                return static_cast<Number>(v);
            }
        },
        value);
}

std::string rendered(const Placeholder& placeholder, const Log::Argument::Value& value) {
    // Checked before the conversion, so "%{public,bool}d" with 1 prints "true".
    if (placeholder.isBool) {
        return truthOf(value) ? "true" : "false";
    }
    const char conversion = placeholder.conversion;
    const bool isText = std::holds_alternative<std::string_view>(value);
    const bool isReal = std::holds_alternative<double>(value);
    const bool wantsInteger = std::string_view("diuoxXc").find(conversion) != std::string_view::npos;
    // Text, and a fraction under an integer conversion, print as they are rather than be cut.
    if (isText || conversion == 's' || conversion == '@' || (isReal && wantsInteger)) {
        return plainText(value);
    }
    switch (conversion) {
    case 'c':
        return printed(placeholder, "", numberAs<int>(value));
    case 'd': case 'i':
        return printed(placeholder, "ll", numberAs<long long>(value));
    case 'u': case 'o': case 'x': case 'X':
        // A negative integer wraps to its 64-bit pattern, so -1 under "%x" prints sixteen f
        // digits.
        return printed(placeholder, "ll", numberAs<unsigned long long>(value));
    default:
        // Only the floating conversions get here, so an integer is widened first: 3 under "%.1f"
        // prints "3.0".
        return printed(placeholder, "", numberAs<double>(value));
    }
}

}  // namespace

Log::Log(std::string category, std::shared_ptr<LogSink> sink, bool showsPrivate)
    : category_(std::move(category)), sink_(std::move(sink)), showsPrivate_(showsPrivate) {}

// With showsPrivate off, "id %{public}d by %s" and the arguments 7 and "x" give "id 7 by
// <private>". Arguments left over at the end are ignored.
std::string Log::formatted(std::string_view format, std::span<const Argument> arguments,
                           bool showsPrivate) {
    std::string line;
    std::size_t next = 0;
    while (!format.empty()) {
        const auto percent = format.find('%');
        line.append(format.substr(0, percent));
        if (percent == std::string_view::npos) {
            break;
        }
        format.remove_prefix(percent);
        const auto placeholder = parsePlaceholder(format);
        if (!placeholder) {
            line += '%';
            // Only the "%" is passed over, so the characters after it are scanned again as
            // ordinary text.
            format.remove_prefix(1);
            continue;
        }
        format.remove_prefix(placeholder->length);
        if (placeholder->conversion == '%') {
            line += '%';
        } else if (next >= arguments.size()) {
            line.append(missingText);
        } else if (!placeholder->isPublic && !showsPrivate) {
            line.append(privateText);
            // A masked argument is still used up; otherwise the next placeholder would print the
            // value meant for this one.
            ++next;
        } else {
            line += rendered(*placeholder, arguments[next++].value());
        }
    }
    return line;
}

}  // namespace lorvane
