// Identifier order, hashing and the JSON object form of resource identifiers.
#include "LorvaneCore/model/ResourceID.h"

#include <algorithm>
#include <array>

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonCursor.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Orders resource identifiers by origin, then kind, then raw value, hashes them over the same
// three fields, and converts them to and from a JSON object. Origin and kind are compared by their
// text forms, so the order follows their spelling and not their place in the enum. Decoding starts
// either from a parsed value or straight from a cursor, and both ways need all three keys.
std::strong_ordering compareTexts(std::string_view a, std::string_view b) {
    const int result = a.compare(b);
    // compare promises only the sign of its result, not -1 or 1.
    if (result < 0) return std::strong_ordering::less;
    if (result > 0) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

bool isASCII(std::string_view text) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass as ASCII without the
    // cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Plain text order (canonically equivalent texts together), then the bytes, so that only equal
// identifiers compare equal.
std::strong_ordering compareIdentifiers(std::string_view a, std::string_view b) {
    if (!isASCII(a) || !isASCII(b)) {
        // A composed é and an e with a combining accent tie here, so the byte comparison below
        // decides: 0x65 sorts before 0xC3.
        if (auto order = text::compareStrings(a, b); order != 0) return order;
    }
    return compareTexts(a, b);
}

}  // namespace

std::strong_ordering ResourceID::operator<=>(const ResourceID& other) const {
    if (auto order = compareTexts(lorvane::rawValue(origin), lorvane::rawValue(other.origin)); order != 0) {
        return order;
    }
    if (auto order = compareTexts(lorvane::rawValue(kind), lorvane::rawValue(other.kind)); order != 0) {
        return order;
    }
    return compareIdentifiers(rawValue, other.rawValue);
}

}  // namespace lorvane

std::size_t std::hash<lorvane::ResourceID>::operator()(const lorvane::ResourceID& id) const noexcept {
    return lorvane::Hasher().combine(id.rawValue).combine(id.kind).combine(id.origin).finalize();
}

namespace lorvane::json {

ResourceID Coding<ResourceID>::decode(const Json& value) {
    return ResourceID{
        required<std::string>(value, "rawValue"),
        required<ResourceKind>(value, "kind"),
        required<ResourceOrigin>(value, "origin"),
    };
}

std::optional<ResourceID> Coding<ResourceID>::read(JsonCursor& cursor) {
    static constexpr std::array<std::string_view, 3> keys{"rawValue", "kind", "origin"};
    std::optional<std::string> rawValue;
    std::optional<ResourceKind> kind;
    std::optional<ResourceOrigin> origin;
    std::uint32_t seen = 0;
    // The callback gets a position in keys, so the cases must follow the order of that array;
    // default stands for "origin".
    const bool read = readMembers(cursor, keys, seen, [&](std::size_t key) {
        switch (key) {
        case 0: return readRequired(cursor, rawValue);
        case 1: return readRequired(cursor, kind);
        default: return readRequired(cursor, origin);
        }
    });
    // The three dereferences below depend on this check, since a key that never came leaves its
    // optional empty.
    if (!read || !readAll(seen, keys.size())) return std::nullopt;
    return ResourceID{std::move(*rawValue), *kind, *origin};
}

void Coding<ResourceID>::encode(Writer& out, const ResourceID& value) {
    ObjectScope object(out);
    put(out, "rawValue", value.rawValue);
    put(out, "kind", value.kind);
    put(out, "origin", value.origin);
}

}  // namespace lorvane::json
