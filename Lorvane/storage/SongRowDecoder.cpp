// The song row's fields read from simdjson's document (its parsing picks the machine's fastest
// instructions as the program runs); any form the plain reader of our own texts declines (escapes
// written as "\u", unknown, repeated or missing keys, numbers it does not take) is declined here
// too, and the row decoded the ordinary way.
#include "Lorvane/storage/SongRowDecoder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Whether a backslash comes before "u": the ordinary read turns those escapes into text with
// rules of its own, so such rows are left to it.
bool hasUnicodeEscape(std::string_view text) {
    for (std::size_t slash = text.find('\\'); slash != std::string_view::npos; slash = text.find('\\', slash + 2)) {
        if (slash + 1 < text.size() && text[slash + 1] == 'u') return true;
    }
    return false;
}

bool readString(element item, std::string& out) {
    std::string_view text;
    if (item.get_string().get(text) != simdjson::SUCCESS) return false;
    out.assign(text);
    return true;
}

// The number as the tree holds it (unsigned without a sign, signed with one, else floating),
// decoded by the tree's own rules; a negative zero, which the tree holds as a whole number,
// declines.
std::optional<json::Json> number(element item) {
    switch (item.type()) {
    case element_type::INT64: {
        const std::int64_t value = item.get_int64().value_unsafe();
        if (value >= 0) return json::Json(static_cast<std::uint64_t>(value));
        return json::Json(value);
    }
    case element_type::UINT64: return json::Json(item.get_uint64().value_unsafe());
    case element_type::DOUBLE: {
        const double value = item.get_double().value_unsafe();
        if (value == 0 && std::signbit(value)) return std::nullopt;
        return json::Json(value);
    }
    default: return std::nullopt;
    }
}

template <class T>
bool readOptionalNumber(element item, std::optional<T>& out) {
    if (item.is_null()) return true;
    const std::optional<json::Json> held = number(item);
    if (!held) return false;
    if constexpr (std::is_same_v<T, double>) {
        out = json::decodeDouble(*held);
    } else if constexpr (std::is_same_v<T, Date>) {
        out = Date(json::decodeDouble(*held));
    } else {
        out = json::Coding<T>::decode(*held);
    }
    return true;
}

template <class T>
bool readEnum(element item, T& out) {
    std::string_view text;
    if (item.get_string().get(text) != simdjson::SUCCESS) return false;
    std::optional<T> known = fromRawValue<T>(text);
    if (!known) return false;
    out = *known;
    return true;
}

// A text that is no URL declines: the ordinary read reports it.
bool readOptionalURL(element item, std::optional<URL>& out) {
    if (item.is_null()) return true;
    std::string_view text;
    if (item.get_string().get(text) != simdjson::SUCCESS) return false;
    out = URL::make(text);
    return out.has_value();
}

bool readOptionalString(element item, std::optional<std::string>& out) {
    if (item.is_null()) return true;
    std::string text;
    if (!readString(item, text)) return false;
    out = std::move(text);
    return true;
}

// Calls `member(index, value)` for each field of the object, with the index of its key in
// `keys`; an unknown or repeated key declines (the tree decides which of two values counts).
// The first `required` keys must each be there and not null.
template <std::size_t N, class Member>
bool readFields(element item, const std::array<std::string_view, N>& keys, std::size_t required, Member member) {
    static_assert(N <= 32);
    simdjson::dom::object fields;
    if (item.get_object().get(fields) != simdjson::SUCCESS) return false;
    std::uint32_t seen = 0;
    // The writer puts the keys in this order: the search starts after the last one found.
    std::size_t next = 0;
    for (const simdjson::dom::key_value_pair field : fields) {
        std::size_t index = next;
        std::size_t looked = 0;
        while (looked < N && keys[index] != field.key) {
            index = index + 1 == N ? 0 : index + 1;
            ++looked;
        }
        if (looked == N || (seen & (1u << index)) != 0) return false;
        if (index < required && field.value.is_null()) return false;
        seen |= 1u << index;
        next = index + 1 == N ? 0 : index + 1;
        if (!member(index, field.value)) return false;
    }
    const std::uint32_t wanted = (std::uint32_t{1} << required) - 1;
    return (seen & wanted) == wanted;
}

bool readID(element item, ResourceID& out) {
    static constexpr std::array<std::string_view, 3> keys{"rawValue", "kind", "origin"};
    return readFields(item, keys, keys.size(), [&](std::size_t key, element field) {
        switch (key) {
        case 0: return readString(field, out.rawValue);
        case 1: return readEnum(field, out.kind);
        default: return readEnum(field, out.origin);
        }
    });
}

bool readOptionalID(element item, std::optional<ResourceID>& out) {
    if (item.is_null()) return true;
    ResourceID id;
    if (!readID(item, id)) return false;
    out = std::move(id);
    return true;
}

// A credited artist; a resource with a playlist's or an artist's source takes the ordinary read.
bool readResource(element item, MusicResource& out) {
    static constexpr std::array<std::string_view, 5> keys{"id", "title", "subtitle", "artworkURL", "releaseDate"};
    return readFields(item, keys, 3, [&](std::size_t key, element field) {
        switch (key) {
        case 0: return readID(field, out.id);
        case 1: return readString(field, out.title);
        case 2: return readString(field, out.subtitle);
        case 3: return readOptionalURL(field, out.artworkURL);
        default: return readOptionalNumber(field, out.releaseDate);
        }
    });
}

bool readCredits(element item, std::optional<std::vector<MusicResource>>& out) {
    if (item.is_null()) return true;
    simdjson::dom::array elements;
    if (item.get_array().get(elements) != simdjson::SUCCESS) return false;
    std::vector<MusicResource> credits;
    credits.reserve(elements.size());
    for (const element credit : elements) {
        if (!readResource(credit, credits.emplace_back())) return false;
    }
    out = std::move(credits);
    return true;
}

std::optional<Track> readTrack(element root) {
    static constexpr std::array<std::string_view, 12> keys{
        "id",         "title",       "artist",      "album",      "duration",        "artworkURL",
        "isrc",       "catalogID",   "trackNumber", "discNumber", "creditedArtists", "libraryArtistCreditsCheckedAt"};
    Track track(Track::Parts{});
    const bool read = readFields(root, keys, 4, [&](std::size_t key, element field) {
        switch (key) {
        case 0: return readID(field, track.id);
        case 1: return readString(field, track.title);
        case 2: return readString(field, track.artist);
        case 3: return readString(field, track.album);
        case 4: return readOptionalNumber(field, track.duration);
        case 5: return readOptionalURL(field, track.artworkURL);
        case 6: return readOptionalString(field, track.isrc);
        case 7: return readOptionalID(field, track.catalogID);
        // Numbers are kept as stored, not put through the constructor's rule.
        case 8: return readOptionalNumber(field, track.trackNumber);
        case 9: return readOptionalNumber(field, track.discNumber);
        case 10: return readCredits(field, track.creditedArtists);
        default: return readOptionalNumber(field, track.libraryArtistCreditsCheckedAt);
        }
    });
    if (!read) return std::nullopt;
    return track;
}

}  // namespace

Track SongRowDecoder::decode(std::string_view row, std::size_t readable) {
    if (readable >= row.size() + padding && !hasUnicodeEscape(row)) {
        try {
            element root;
            // The whole text must be one JSON value, as for the ordinary read.
            if (parser_.parse(row.data(), row.size(), false).get(root) == simdjson::SUCCESS) {
                if (std::optional<Track> track = readTrack(root)) return std::move(*track);
            }
        } catch (const json::DecodingError&) {
            // A number the tree's rules refuse; the ordinary read reports it in its own order.
        }
    }
    return json::decodeText<Track>(row);
}

}  // namespace lorvane
