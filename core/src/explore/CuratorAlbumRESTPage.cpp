// Decoding the tracks and songs answers of the curator album walk, and their albums.
#include "LorvaneCore/explore/CuratorAlbumRESTPage.h"

#include <cctype>

#include "LorvaneCore/catalog/CatalogIdentifier.h"

namespace lorvane {

namespace {

// Turns a catalog answer of songs with nested albums into typed entries, and those into album
// resources with parsed release dates. The JSON decoding is strict: a malformed entry throws with
// the path to it. The later conversion is lenient: songAlbums skips albums that albumResource
// turns down, and a date that cannot be parsed is left unset. The date helpers index without
// checks of their own, so parseReleaseDate must test lengths before it calls digits, and the month
// before it calls daysIn.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of the shifted year.
    year -= month <= 2;
    // Integer division rounds toward zero, so a negative year is moved down first: January of year
    // 0 becomes year -1, and (-1 - 399) / 400 gives era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Counts days from 1 March: that day gives 0, and 1 January gives (153 * 10 + 2) / 5 + 1 - 1 =
    // 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : lengths[month - 1];
}

}  // namespace

std::optional<Date> parseReleaseDate(std::string_view input) {
    std::string text(input);
    // A bare date such as "2024-05-01" has ten characters and is read as midnight UTC.
    if (text.size() == 10) text += "T00:00:00Z";
    // yyyy-MM-ddTHH:mm:ss then "Z" or "+HH:MM" / "-HH:MM".
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month test must come before daysIn, which uses the month as an array index. A leap
    // second written as 60 is refused.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysIn(*year, *month) || *hour > 23 || *minute > 59 ||
        *second > 59) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    // The zone must start right after the seconds, so fractions are refused: "12:00:00.000Z"
    // leaves ".000Z", which is neither "Z" nor a six-character offset.
    const std::string_view zone = std::string_view(text).substr(19);
    if (zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        const auto zoneHours = digits(zone, 1, 2), zoneMinutes = digits(zone, 4, 2);
        if (!zoneHours || !zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59) return std::nullopt;
        offsetSeconds = (zone[0] == '+' ? 1 : -1) * (*zoneHours * 3600 + *zoneMinutes * 60);
    }
    // The offset is subtracted to reach UTC: 10:00 at "+02:00" has an offset of 7200 seconds and
    // becomes 08:00.
    const double since1970 = double(daysFromCivil(*year, *month, *day)) * 86400.0 + *hour * 3600.0 + *minute * 60.0 +
                             *second - offsetSeconds;
    return Date::fromTimeIntervalSince1970(since1970);
}

// Yields nothing unless the entry is an album with a valid catalog ID and a non-empty name. The
// other attributes are optional, and a missing artist gives an empty subtitle.
std::optional<MusicResource> CuratorAlbumRESTPage::albumResource(const Entry& entry, const ArtworkTrust& trust) {
    if (entry.type != "albums" || !isValidCatalogID(entry.id) || !entry.attributes || !entry.attributes->name ||
        entry.attributes->name->empty()) {
        return std::nullopt;
    }
    const Attributes& attributes = *entry.attributes;
    MusicResource album{.id = ResourceID{entry.id, ResourceKind::album, ResourceOrigin::catalog},
                        .title = *attributes.name,
                        .subtitle = attributes.artistName.value_or(std::string())};
    if (attributes.artwork) album.artworkURL = CatalogExploreRESTPage::artworkURL(attributes.artwork->url, trust);
    if (attributes.releaseDate) album.releaseDate = parseReleaseDate(*attributes.releaseDate);
    return album;
}

// A song without an albums relationship still returns its ID, with an empty list. Usable albums
// keep their order, and repeats are not removed.
CuratorSongAlbums CuratorAlbumRESTPage::songAlbums(const Entry& entry, const ArtworkTrust& trust) {
    CuratorSongAlbums result{ResourceID{entry.id, ResourceKind::song, ResourceOrigin::catalog}, {}};
    if (!entry.relationships || !entry.relationships->albums) return result;
    for (const auto& album : entry.relationships->albums->data) {
        if (auto resource = albumResource(album, trust)) result.albums.push_back(std::move(*resource));
    }
    return result;
}

}  // namespace lorvane

namespace lorvane::json {

namespace {

CuratorAlbumRESTPage::Attributes decodeAttributes(const Json& value) {
    expectObject(value);
    CuratorAlbumRESTPage::Attributes attributes;
    attributes.name = optional<std::string>(value, "name");
    attributes.artistName = optional<std::string>(value, "artistName");
    attributes.artwork = optional<CatalogExploreRESTPage::Artwork>(value, "artwork");
    attributes.releaseDate = optional<std::string>(value, "releaseDate");
    return attributes;
}

CuratorAlbumRESTPage::Entry decodeEntry(const Json& value) {
    CuratorAlbumRESTPage::Entry entry;
    entry.id = required<std::string>(value, "id");
    entry.type = required<std::string>(value, "type");
    // Absent and null attributes are treated alike: the entry decodes without them, and
    // albumResource later turns it down.
    if (const Json* attributes = find(value, "attributes"); attributes != nullptr && !attributes->is_null()) {
        try {
            entry.attributes = decodeAttributes(*attributes);
        } catch (DecodingError& error) {
            error.prependPath("attributes");
            throw;
        }
    }
    if (const Json* relationships = find(value, "relationships"); relationships != nullptr && !relationships->is_null()) {
        CuratorAlbumRESTPage::Relationships decoded;
        // The related albums have the same page form as the outer answer, so this leads back into
        // the page decode below. The shared pointer lets an entry hold a page that itself holds
        // entries.
        if (auto albums = optional<CuratorAlbumRESTPage>(*relationships, "albums")) {
            decoded.albums = std::make_shared<CuratorAlbumRESTPage>(std::move(*albums));
        }
        // Set even when there is no albums member, which is why songAlbums tests both the
        // relationships and the pointer inside.
        entry.relationships = std::move(decoded);
    }
    return entry;
}

}  // namespace

CuratorAlbumRESTPage Coding<CuratorAlbumRESTPage>::decode(const Json& value) {
    const Json* data = find(value, "data");
    // A null "data" is reported as a missing key, unlike in requiredValue, which tells the two
    // apart. An empty array is accepted and gives an empty page.
    if (data == nullptr || data->is_null()) {
        throw DecodingError(DecodingError::Case::keyNotFound, "No value associated with key \"data\".", {"data"});
    }
    if (!data->is_array()) throwTypeMismatch("an array", *data);
    CuratorAlbumRESTPage page;
    for (std::size_t i = 0; i < data->size(); ++i) {
        try {
            page.data.push_back(decodeEntry((*data)[i]));
        } catch (DecodingError& error) {
            // Components go to the front of the path, so the inner one is added first: a bad third
            // entry gives "data.Index 2" followed by the path inside it.
            error.prependPath("Index " + std::to_string(i));
            error.prependPath("data");
            throw;
        }
    }
    page.next = optional<std::string>(value, "next");
    return page;
}

}  // namespace lorvane::json
