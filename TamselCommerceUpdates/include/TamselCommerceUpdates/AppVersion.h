// AppVersion: a dotted version number read from text (one to four numbers of up to six digits),
// compared number by number with the shorter list padded with zeros.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

class AppVersion {
public:
    static constexpr std::size_t maximumParts = 4;
    static constexpr std::size_t maximumDigits = 6;

    // The version the text spells, or nothing when it is not a version number. The text is kept
    // as it was given: it is what the user is shown and what is stored.
    static std::optional<AppVersion> make(std::string_view text);

    const std::vector<std::uint32_t>& parts() const { return parts_; }
    const std::string& description() const { return description_; }

    // "1.2" equals "1.2.0": equality and order ignore the text and trailing zero parts.
    friend std::weak_ordering operator<=>(const AppVersion& a, const AppVersion& b);
    friend bool operator==(const AppVersion& a, const AppVersion& b) { return (a <=> b) == 0; }

private:
    AppVersion(std::vector<std::uint32_t> parts, std::string description)
        : parts_(std::move(parts)), description_(std::move(description)) {}

    std::vector<std::uint32_t> parts_;
    std::string description_;
};

}  // namespace tamsel
