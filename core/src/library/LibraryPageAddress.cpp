// Resolving and checking the page addresses of the library web readers.
#include "LorvaneCore/library/LibraryPageAddress.h"


#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

// Guards the addresses from which library pages are read. A reference is resolved against the root
// and then checked for origin, scheme, credentials, fragment and exact path; a failed check throws
// badURL. The query is left unchecked here, and callers adjust it afterwards with
// replacingQueryItems.
[[noreturn]] void throwBadURL() {
    throw URLError(URLError::Case::badURL);
}

// The caller must pass a hex digit. Lower-case letters follow upper-case ones in ASCII, so one
// comparison tells them apart: both 'f' and 'F' give 15.
int escapeDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

// A URL's path holds only complete escapes, so every "%" is followed by two hex digits.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(escapeDigitValue(text[i + 1]) * 16 + escapeDigitValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

URL LibraryPageAddress::accepted(const URL& root, std::string_view reference, std::string_view path) {
    // An absolute reference can replace the root's host altogether, so the origin is checked on
    // the resolved URL and not on the text.
    const auto url = URL::resolve(reference, root);
    if (!url) throwBadURL();
    // A page reference also keeps the root's spelling of the scheme.
    if (!MusicAPIOrigin::contains(root, *url) || url->scheme() != root.scheme()) throwBadURL();
    if (url->user() || url->password() || url->fragment()) throwBadURL();
    // The given path is plain text, so the URL's path is decoded once before comparing: "%2E"
    // matches ".", while "%252E" becomes "%2E" and does not.
    if (percentDecoded(url->path()) != path) throwBadURL();
    return *url;
}

// Kept items stay in order and the added ones follow. Dropping a name and adding it again thus
// leaves it once, however often the URL held it.
URL LibraryPageAddress::replacingQueryItems(const URL& url, const std::function<bool(std::string_view)>& dropped,
                                            const std::vector<URL::QueryItem>& added) {
    std::vector<URL::QueryItem> items;
    for (auto& item : url.queryItems()) {
        if (!dropped(item.name)) items.push_back(std::move(item));
    }
    items.insert(items.end(), added.begin(), added.end());
    return url.replacingQueryItems(items);
}

std::string LibraryPageAddress::percentEncodedSegment(std::string_view segment) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : segment) {
        // The unsigned value keeps the table index within 0 to 15 for bytes from 0x80 up: 0xC3
        // becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace lorvane
