// Parsing, resolution and rebuilding of lorvane::URL after the generic URI syntax: a reference is
// split into scheme, authority, path, query and fragment, and each part is checked for the
// characters it may hold.

// GCC 12 reports std::optional<std::string_view> copies and string appends here as
// uninitialised or overlapping at -O2 and above; both are its known false positives.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "LorvaneCore/foundation/URL.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace lorvane {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(char c) {
    switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

// The colon is added because it separates user from password. "@" stays out, so it must be escaped
// inside the user information.
bool isUserInfoCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == ':'; }
bool isRegNameCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c); }

// Square brackets are let through in paths, queries and fragments although the grammar keeps
// them for IP literals: the web API writes them in query item names ("include[songs]"), and the
// platform's own URL parser accepts them there.
bool isPathCharacter(char c) {
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '[' ||
           c == ']';
}

// "#" is in none of these sets, so a fragment holding a second, unescaped "#" makes the whole
// reference malformed.
bool isQueryCharacter(char c) { return isPathCharacter(c) || c == '?'; }

// What a query item name or value may hold without percent-encoding: the query's characters
// except the item separators "&" and "=" and the brackets; "+" is left as it is.
bool isQueryItemCharacter(char c) {
    return isQueryCharacter(c) && c != '&' && c != '=' && c != '[' && c != ']';
}

// Every character allowed by the predicate, or "%" followed by two hexadecimal digits.
template <typename Allowed>
bool holdsOnly(std::string_view text, Allowed allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "%4" i + 2 is 2, equal to the size, so it
            // is refused before text[i + 2] is read. "%41" passes.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            // Together with the loop's own step this moves past the whole escape.
            i += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool isScheme(std::string_view text) {
    // A scheme needs at least one character and must begin with a letter, so ":x" and "1a:x" are
    // refused.
    if (text.empty() || !isAlpha(text.front())) {
        return false;
    }
    for (const char c : text) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// The five parts of a URI reference, as views into its text.
struct ReferenceParts {
    // An absent part and an empty one are different: "a:b?" has an empty query, "a:b" has none.
    // The path is always present, though it may be empty.
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

// The parts of an authority; the host keeps the brackets of an IP literal.
struct AuthorityParts {
    std::optional<std::string_view> userInfo;
    std::string_view host;
    std::optional<int> port;
};

// Expects text that isPortText accepted: digits only, at most five of them, so the value fits an
// int. Empty text means no port.
std::optional<int> parsePort(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isPortText(std::string_view text) {
    // The length is checked before parsePort runs, which keeps its sum from overflowing. Leading
    // zeros count towards the five: "00080" is port 80, "000080" is refused.
    if (text.size() > 5) {
        return false;
    }
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    // Empty text is allowed, so "host:" is well formed and simply has no port. "65535" passes and
    // "65536" does not.
    return text.empty() || *parsePort(text) <= 65535;
}

bool isHost(std::string_view host) {
    if (!host.empty() && host.front() == '[') {
        // Refuses "[]" and a literal with no closing bracket, so callers may strip one character
        // from each end.
        if (host.size() < 3 || host.back() != ']') {
            return false;
        }
        // The user information set is used here because it allows the colons of an IPv6 address.
        return holdsOnly(host.substr(1, host.size() - 2), isUserInfoCharacter);
    }
    return holdsOnly(host, isRegNameCharacter);
}

std::optional<AuthorityParts> splitAuthority(std::string_view authority) {
    AuthorityParts parts;
    std::string_view rest = authority;
    // The last "@" is taken as the separator. With "a@b@host" the user information becomes "a@b",
    // and its bare "@" then fails the check.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
        parts.userInfo = rest.substr(0, at);
        if (!holdsOnly(*parts.userInfo, isUserInfoCharacter)) {
            return std::nullopt;
        }
        rest.remove_prefix(at + 1);
    }
    // The port separator is the first ":" after the host; an IP literal's colons are inside brackets.
    std::size_t hostEnd = 0;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        hostEnd = close + 1;
    } else {
        // find gives npos when there is no colon, and min turns that into the end of the text.
        hostEnd = std::min(rest.find(':'), rest.size());
    }
    parts.host = rest.substr(0, hostEnd);
    if (!isHost(parts.host)) {
        return std::nullopt;
    }
    rest.remove_prefix(hostEnd);
    if (!rest.empty()) {
        // After the host only a port may follow, so "[::1]x" is refused here.
        if (rest.front() != ':' || !isPortText(rest.substr(1))) {
            return std::nullopt;
        }
        parts.port = parsePort(rest.substr(1));
    }
    return parts;
}

// Splits a URI reference at its delimiters and checks every part; nothing when it is malformed.
std::optional<ReferenceParts> splitReference(std::string_view text) {
    ReferenceParts parts;
    std::string_view rest = text;
    // The order of the cuts matters. The fragment goes first because it may hold "?", "/" and ":",
    // then the query because it may hold "/" and ":". Only then do the searches below see just
    // scheme, authority and path.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        if (!holdsOnly(*parts.fragment, isQueryCharacter)) {
            return std::nullopt;
        }
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
        if (!holdsOnly(*parts.query, isQueryCharacter)) {
            return std::nullopt;
        }
    }
    // A ":" before the first "/" ends a scheme; a relative path may not hold one in its first segment.
    const auto colon = rest.find(':');
    // npos is the largest value, so a colon in text without any slash also counts as coming first.
    // "a/b:c" has no scheme, while "a:b/c" has the scheme "a".
    if (colon != std::string_view::npos && colon < rest.find('/')) {
        if (!isScheme(rest.substr(0, colon))) {
            return std::nullopt;
        }
        parts.scheme = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = std::min(rest.find('/'), rest.size());
        parts.authority = rest.substr(0, slash);
        rest.remove_prefix(slash);
        // The split is made only to validate the authority here; URL::make splits it again to get
        // the pieces.
        if (!splitAuthority(*parts.authority)) {
            return std::nullopt;
        }
    }
    parts.path = rest;
    if (!holdsOnly(parts.path, isPathCharacter)) {
        return std::nullopt;
    }
    return parts;
}

// Erases from the last "/" on, the slash included: "/a/b" becomes "/a". Without a slash nothing is
// left, so surplus ".." segments stop at the root.
void removeLastSegment(std::string& output) {
    const auto slash = output.rfind('/');
    output.erase(slash == std::string::npos ? 0 : slash);
}

// Moves segments from input to output, dropping "." and letting ".." take back the last one. For
// "/a/b/../c" the output grows to "/a/b", shrinks to "/a" at "/../c", and ends as "/a/c". Every
// branch shortens the input or leaves "/" for the last branch, so the loop ends.
std::string removeDotSegments(std::string_view input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            // Removes only "/.", since the second slash must stay to begin the next segment. The
            // "/../" branch keeps its last slash for the same reason.
            input.remove_prefix(2);
        } else if (input == "/.") {
            // The slash is kept so that a path ending in a dot segment still names a directory:
            // "/a/." becomes "/a/".
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            removeLastSegment(output);
        } else if (input == "/..") {
            input = "/";
            removeLastSegment(output);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            // The search starts at 1 so that a leading slash travels with its segment. Empty
            // segments survive: "/a//b" stays as it is.
            const auto end = std::min(input.find('/', 1), input.size());
            output.append(input.substr(0, end));
            input.remove_prefix(end);
        }
    }
    return output;
}

// Puts the relative path in place of everything after the base's last slash: "/a/b" with "c" gives
// "/a/c". A base with an authority but no path gets a "/" first, or the path would run into the
// host.
std::string mergePaths(bool baseHasAuthority, std::string_view basePath, std::string_view path) {
    if (baseHasAuthority && basePath.empty()) {
        return "/" + std::string(path);
    }
    const auto slash = basePath.rfind('/');
    if (slash == std::string_view::npos) {
        return std::string(path);
    }
    return std::string(basePath.substr(0, slash + 1)) + std::string(path);
}

std::string recompose(std::string_view scheme, std::optional<std::string_view> authority,
                      std::string_view path, std::optional<std::string_view> query,
                      std::optional<std::string_view> fragment) {
    std::string text(scheme);
    text += ':';
    if (authority) {
        text += "//";
        text += *authority;
    }
    text += path;
    // Tests for presence, not for content, so an empty query or fragment keeps its delimiter.
    if (query) {
        text += '?';
        text += *query;
    }
    if (fragment) {
        text += '#';
        text += *fragment;
    }
    return text;
}

int hexDigitValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    // Expects a hexadecimal digit. Lower-case letters come after capitals in ASCII, so one
    // comparison tells them apart.
    return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

// Input already checked: every "%" starts a complete escape.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            decoded += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// Works byte by byte, so "é" becomes "%C3%A9". "%" is not a permitted character either: the input
// is taken as plain text, and "%20" becomes "%2520".
void appendQueryItemText(std::string& out, std::string_view text) {
    constexpr char digits[] = "0123456789ABCDEF";
    for (const char c : text) {
        if (isQueryItemCharacter(c)) {
            out += c;
        } else {
            // The unsigned value keeps byte >> 4 within 0 to 15; a negative char would index
            // outside the table.
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        }
    }
}

}  // namespace

std::optional<URL> URL::make(std::string_view text) {
    // Offsets and sizes are stored in 32 bits, so longer text could not be addressed.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const auto parts = splitReference(text);
    if (!parts || !parts->scheme) {
        return std::nullopt;
    }
    URL url;
    url.text_ = std::string(text);
    const auto rangeOf = [&text](std::string_view part) {
        return Range{static_cast<std::uint32_t>(part.data() - text.data()), static_cast<std::uint32_t>(part.size())};
    };
    url.scheme_ = rangeOf(*parts->scheme);
    if (parts->authority) {
        url.authority_ = rangeOf(*parts->authority);
        // Has a value here: splitReference would have returned nothing if this authority did not
        // split.
        const auto authority = *splitAuthority(*parts->authority);
        if (authority.userInfo) {
            url.userInfo_ = rangeOf(*authority.userInfo);
        }
        url.host_ = rangeOf(authority.host);
        url.port_ = authority.port;
    }
    url.path_ = rangeOf(parts->path);
    if (parts->query) {
        url.query_ = rangeOf(*parts->query);
    }
    if (parts->fragment) {
        url.fragment_ = rangeOf(*parts->fragment);
    }
    return url;
}

std::optional<URL> URL::resolve(std::string_view reference, const URL& base) {
    const auto parts = splitReference(reference);
    if (!parts) {
        return std::nullopt;
    }
    if (parts->scheme) {
        // A reference with its own scheme ignores the base and is kept as written, dot segments
        // included.
        return make(reference);
    }
    std::optional<std::string_view> authority;
    std::string path;
    std::optional<std::string_view> query;
    if (parts->authority) {
        authority = parts->authority;
        path = removeDotSegments(parts->path);
        query = parts->query;
    } else {
        if (base.authority_) {
            authority = base.slice(*base.authority_);
        }
        const std::string_view basePath = base.slice(base.path_);
        // An empty path means the same document: the base's path stays, and its query too unless
        // the reference brings one. "#x" keeps the base query, while "?" replaces it with an empty
        // one.
        if (parts->path.empty()) {
            path = std::string(basePath);
            query = parts->query;
            if (!query && base.query_) {
                query = base.slice(*base.query_);
            }
        } else {
            path = parts->path.starts_with('/')
                       ? removeDotSegments(parts->path)
                       : removeDotSegments(mergePaths(base.hasAuthority(), basePath, parts->path));
            query = parts->query;
        }
    }
    // Without an authority a path starting "//" would be read back as one: no URL says this.
    if (!authority && path.starts_with("//")) {
        // Dot removal can produce such a path: "/..//x" against "a:/b" leaves "//x", in which "x"
        // would turn into a host.
        return std::nullopt;
    }
    // Only the reference's own fragment is used; that of the base is dropped. Parsing the joined
    // text again sets all ranges for the new URL.
    return make(recompose(base.slice(base.scheme_), authority, path, query, parts->fragment));
}

// The view points into text_, so it must not outlive this URL or a change to its text.
std::string_view URL::slice(Range range) const {
    return std::string_view(text_).substr(range.begin, range.size);
}

std::string_view URL::beforeQuery() const {
    // The path is the last part before "?" or "#", so its end marks the cut even when it is empty.
    return std::string_view(text_).substr(0, path_.begin + path_.size);
}

std::string URL::scheme() const { return std::string(slice(scheme_)); }

std::optional<std::string> URL::user() const {
    if (!userInfo_) {
        return std::nullopt;
    }
    const auto userInfo = slice(*userInfo_);
    // Without a colon find gives npos and the whole text is the user. Percent escapes are left as
    // they are.
    return std::string(userInfo.substr(0, userInfo.find(':')));
}

std::optional<std::string> URL::password() const {
    if (!userInfo_) {
        return std::nullopt;
    }
    const auto userInfo = slice(*userInfo_);
    const auto colon = userInfo.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    // Only the first colon separates: "a:b:c" gives user "a" and password "b:c". "a:" has an empty
    // password, "a" has none.
    return std::string(userInfo.substr(colon + 1));
}

std::optional<std::string> URL::host() const {
    // An empty host is reported as none, which also keeps front() below from reading empty text.
    if (!authority_ || host_.size == 0) {
        return std::nullopt;
    }
    auto host = slice(host_);
    if (host.front() == '[') {
        host = host.substr(1, host.size() - 2);
    }
    return std::string(host);
}

std::optional<int> URL::port() const { return port_; }

std::string URL::path() const { return std::string(slice(path_)); }

std::optional<std::string> URL::query() const {
    if (!query_) {
        return std::nullopt;
    }
    return std::string(slice(*query_));
}

// Pieces are split first and decoded afterwards, so "%26" and "%3D" inside a value do not act as
// separators. "a=1&b&c=" gives "1" for a, no value for b and an empty one for c; "a&&b" yields an
// unnamed item in the middle.
std::vector<URL::QueryItem> URL::queryItems() const {
    std::vector<QueryItem> items;
    if (!query_ || query_->size == 0) {
        return items;
    }
    std::string_view rest = slice(*query_);
    while (true) {
        const auto ampersand = rest.find('&');
        const auto piece = rest.substr(0, ampersand);
        const auto equals = piece.find('=');
        QueryItem item{percentDecoded(piece.substr(0, equals)), std::nullopt};
        if (equals != std::string_view::npos) {
            item.value = percentDecoded(piece.substr(equals + 1));
        }
        items.push_back(std::move(item));
        if (ampersand == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(ampersand + 1);
    }
    return items;
}

std::optional<std::string> URL::fragment() const {
    if (!fragment_) {
        return std::nullopt;
    }
    return std::string(slice(*fragment_));
}

URL URL::replacingQueryItems(const std::vector<QueryItem>& items) const {
    // Starts from the text before the query, so the old query and the fragment are both gone and
    // the fragment has to be added again below. With no items not even a "?" is written.
    std::string text(beforeQuery());
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += i == 0 ? '?' : '&';
        appendQueryItemText(text, items[i].name);
        if (items[i].value) {
            text += '=';
            appendQueryItemText(text, *items[i].value);
        }
    }
    if (fragment_) {
        text += '#';
        text += slice(*fragment_);
    }
    auto url = make(text);
    assert(url && "query items are encoded into a valid query");
    return std::move(*url);
}

std::optional<URL> URL::replacingPath(std::string_view percentEncodedPath) const {
    if (!holdsOnly(percentEncodedPath, isPathCharacter)) {
        return std::nullopt;
    }
    // With an authority the path must be empty or start with "/": "x" after "//host" would be read
    // as the host "hostx". Without one it must not start with "//", or its first segment would
    // become an authority.
    if (authority_ ? !percentEncodedPath.empty() && !percentEncodedPath.starts_with('/')
                   : percentEncodedPath.starts_with("//")) {
        return std::nullopt;
    }
    const auto scheme = slice(scheme_);
    const auto authority = authority_ ? std::optional(slice(*authority_)) : std::nullopt;
    const auto query = query_ ? std::optional(slice(*query_)) : std::nullopt;
    const auto fragment = fragment_ ? std::optional(slice(*fragment_)) : std::nullopt;
    // The path has been checked but not normalised: dot segments stay. Building the URL anew is
    // needed because a path of another length shifts the ranges of query and fragment.
    return make(recompose(scheme, authority, percentEncodedPath, query, fragment));
}

}  // namespace lorvane
