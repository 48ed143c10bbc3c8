// lorvane::URL: an absolute URL held as the exact text it was made from, with its components as
// written, reference resolution and the two rebuilds the web readers need (query items, path).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorvane {

// Only texts made of the characters a URL may hold are URLs: no spaces, no control characters,
// nothing outside ASCII, "%" only before two hexadecimal digits. Components are given back as
// written (case and percent-encoding untouched), except where a getter says it decodes.
class URL {
public:
    // One item of a query split on "&" and "=", percent-decoded; "+" is an ordinary character.
    struct QueryItem {
        std::string name;
        std::optional<std::string> value;

        friend bool operator==(const QueryItem&, const QueryItem&) = default;
    };

    // The URL of an absolute text (one with a scheme), or nothing for an empty text, a
    // relative reference, a text that is not a well-formed URL or one of 4 GiB or more.
    static std::optional<URL> make(std::string_view text);

    // The reference resolved against the base as a URI reference (dot segments removed, paths
    // merged, query and fragment taken from the reference); an absolute reference is kept as
    // given. Nothing when the reference is not a well-formed URI reference.
    static std::optional<URL> resolve(std::string_view reference, const URL& base);

    const std::string& absoluteString() const { return text_; }

    std::string scheme() const;
    bool hasAuthority() const { return authority_.has_value(); }
    // Present when the authority holds a user part, even an empty one ("https://@host").
    std::optional<std::string> user() const;
    // Present when the user part holds a ":", even with nothing after it.
    std::optional<std::string> password() const;
    // Without the brackets of an IP literal; absent without an authority or with an empty host.
    std::optional<std::string> host() const;
    // Absent when the authority has no port or an empty one ("http://a:/").
    std::optional<int> port() const;
    std::string path() const;
    std::optional<std::string> query() const;
    std::vector<QueryItem> queryItems() const;
    std::optional<std::string> fragment() const;

    // This URL with its query made of the items, names and values percent-encoded where a query
    // item may not hold them as they are; no items gives a URL without a query. The fragment is kept.
    URL replacingQueryItems(const std::vector<QueryItem>& items) const;

    // This URL with another percent-encoded path; nothing when the path holds a character a path
    // may not, or cannot stand in this URL (a path after an authority must start with "/").
    std::optional<URL> replacingPath(std::string_view percentEncodedPath) const;

    friend bool operator==(const URL& a, const URL& b) { return a.text_ == b.text_; }

private:
    // Where a component lies in text_. 32 bits each: a library holds a URL per song and album,
    // and wider ranges would make every stored URL half as large again.
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };

    URL() = default;

    std::string_view slice(Range range) const;
    std::string_view beforeQuery() const;

    std::string text_;
    Range scheme_;
    std::optional<Range> authority_;
    std::optional<Range> userInfo_;
    Range host_;
    std::optional<int> port_;
    Range path_;
    std::optional<Range> query_;
    std::optional<Range> fragment_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::URL> {
    std::size_t operator()(const lorvane::URL& url) const noexcept {
        return std::hash<std::string>{}(url.absoluteString());
    }
};
