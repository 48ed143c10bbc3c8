// Reading and writing URLs as their absolute text.
#include "LorvaneCore/foundation/JsonURL.h"

#include "LorvaneCore/foundation/JsonCursor.h"

namespace lorvane::json {

// Turns JSON strings into URLs and back. Text that makes no URL throws from the tree's decode,
// while the cursor's read answers with nothing.
URL Coding<URL>::decode(const Json& value) {
    const std::string text = Coding<std::string>::decode(value);
    if (auto url = URL::make(text)) return *url;
    throw DecodingError(DecodingError::Case::dataCorrupted, "Invalid URL string.");
}

std::optional<URL> Coding<URL>::read(JsonCursor& cursor) {
    auto text = json::read<std::string>(cursor);
    if (!text) return std::nullopt;
    // By now the cursor has passed the string, even when no URL results.
    return URL::make(*text);
}

void Coding<URL>::encode(Writer& out, const URL& value) { out.string(value.absoluteString()); }

}  // namespace lorvane::json
