// Reading a version number piece by piece, and the padded comparison.
#include "TamselCommerceUpdates/AppVersion.h"

#include <algorithm>

namespace tamsel {

namespace {

// The value of one piece between the dots; nothing unless it is one to six ASCII digits. Any
// byte outside '0'..'9' fails, so a digit of another script or a combining mark fails too.
std::optional<std::uint32_t> pieceValue(std::string_view piece) {
    if (piece.empty() || piece.size() > AppVersion::maximumDigits) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + std::uint32_t(c - '0');
    }
    return value;
}

}  // namespace

std::optional<AppVersion> AppVersion::make(std::string_view text) {
    // Empty pieces are kept: "", "1..2", ".1" and "1." all hold one and so fail below.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        pieces.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
        if (pieces.size() > maximumParts) {
            return std::nullopt;
        }
    }
    if (pieces.size() > maximumParts) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> parts;
    for (const std::string_view piece : pieces) {
        const std::optional<std::uint32_t> value = pieceValue(piece);
        if (!value) {
            return std::nullopt;
        }
        parts.push_back(*value);
    }
    return AppVersion(std::move(parts), std::string(text));
}

std::weak_ordering operator<=>(const AppVersion& a, const AppVersion& b) {
    const std::size_t length = std::max(a.parts_.size(), b.parts_.size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t left = i < a.parts_.size() ? a.parts_[i] : 0;
        const std::uint32_t right = i < b.parts_.size() ? b.parts_[i] : 0;
        if (left != right) {
            return left < right ? std::weak_ordering::less : std::weak_ordering::greater;
        }
    }
    return std::weak_ordering::equivalent;
}

}  // namespace tamsel
