// Reading the API's error code and title out of a refused answer.
#include "MusicRefusal.h"

#include <charconv>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace lorvane::platform {

namespace {

// Turns a refused answer into an error value without throwing over a malformed body. A missing or
// mistyped code or title falls back to 0 or an empty string, while the status and the Retry-After
// value are passed on regardless.
std::int64_t errorCode(const nlohmann::json& entry) {
    auto found = entry.find("code");
    if (found == entry.end()) {
        return 0;
    }
    if (found->is_number_integer()) {
        return found->get<std::int64_t>();
    }
    if (!found->is_string()) {
        return 0;
    }
    const std::string& text = found->get_ref<const std::string&>();
    std::int64_t code = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Both checks are needed: from_chars stops at the first non-digit without an error, so "404x"
    // would otherwise give 404. Empty or overflowing text gives 0.
    return failure == std::errc() && end == text.data() + text.size() ? code : 0;
}

}  // namespace

MusicDataRequestError musicRefusal(int status, std::string_view body, const HTTPHeaders& headers) {
    std::int64_t code = 0;
    std::string title;
    // The false argument turns exceptions off, so a body that ReplyExchange cut at its limit
    // yields a discarded value, which is_object() rejects.
    const nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_object()) {
        auto errors = parsed.find("errors");
        if (errors != parsed.end() && errors->is_array() && !errors->empty() && errors->front().is_object()) {
            const nlohmann::json& first = errors->front();
            code = errorCode(first);
            auto found = first.find("title");
            if (found != first.end() && found->is_string()) {
                title = found->get<std::string>();
            }
        }
    }
    return MusicDataRequestError(status, code, std::move(title), headers.value("Retry-After"));
}

}  // namespace lorvane::platform
