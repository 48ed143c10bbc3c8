// Writing, reading and validating the music drag envelope.
#include "Lorvane/tracks/MusicDragEnvelope.h"

#include <QChar>
#include <QList>
#include <QStringList>
#include <QString>

#include <cmath>
#include <set>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/Overloaded.h"

namespace lorvane {

namespace {

using json::Json;

// Turns a music drag into a versioned JSON envelope and back, and refuses content outside its
// limits in both directions. Encoding validates first and measures the finished text last;
// decoding measures first, then parses, checks the version and validates. Both use the same
// validation and byte limit. Limit and version failures go through refuse(), while JSON of the
// wrong form throws the decoder's own errors, so callers must expect both kinds.
[[noreturn]] void refuse() { throw MusicDragTransferError(); }

// Changes only A to Z, independent of the locale; bytes of other characters pass through
// unchanged.
std::string asciiLowercased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

void writeID(json::Writer& out, const UUID& id) { out.string(id.uuidString()); }

void writeIDs(json::Writer& out, const std::vector<UUID>& ids) {
    out.beginArray();
    for (const UUID& id : ids) writeID(out, id);
    out.endArray();
}

// These names are the payload's keys, and encode writes the same ones. A new kind of drag needs
// its name here, a branch in decodePayload and a handler in each visit.
constexpr std::string_view caseNames[] = {"track", "tracks", "queueEntry", "playlistEntry", "playlistEntries"};

// The payload is an object whose single known key names the kind of drag. Unknown keys aren't
// counted: track beside an unknown key gives 1 and is read, while track beside tracks gives 2 and
// an empty object gives 0, and both throw.
MusicDrag decodePayload(const Json& payload) {
    if (!payload.is_object()) json::throwTypeMismatch("a dictionary", payload);
    std::string_view found;
    int count = 0;
    for (std::string_view name : caseNames) {
        if (payload.contains(std::string(name))) {
            found = name;
            ++count;
        }
    }
    if (count != 1) {
        throw json::DecodingError(json::DecodingError::Case::typeMismatch,
                                  "Invalid number of keys found, expected one.");
    }
    const Json& body = payload.at(std::string(found));
    if (!body.is_object()) json::throwTypeMismatch("a dictionary", body);
    if (found == "track") return MusicDrag::track(json::required<Track>(body, "_0"));
    if (found == "tracks") return MusicDrag::tracks(json::required<std::vector<Track>>(body, "_0"));
    if (found == "queueEntry") return MusicDrag::queueEntry(json::required<UUID>(body, "_0"));
    if (found == "playlistEntry") {
        return MusicDrag::playlistEntry(json::required<UUID>(body, "_0"), json::required<UUID>(body, "playlistID"));
    }
    // Only playlistEntries is left here, since found is one of the five names and the other four
    // have returned.
    return MusicDrag::playlistEntries(json::required<std::vector<UUID>>(body, "_0"),
                                      json::required<UUID>(body, "playlistID"));
}

}  // namespace

QString MusicDragEnvelope::mimeType() { return QStringLiteral("application/x-org.lorvane.lorvane.track-entry"); }

QByteArray MusicDragEnvelope::encode(const MusicDrag& drag, const ArtworkTrust& trust) {
    // Validating first means a drag that decode would refuse is never written.
    validate(drag, trust);
    std::string text;
    {
        // The inner block ends the writer's life before the text is measured and copied.
        json::TextWriter out(text);
        out.beginObject();
        out.key("version");
        out.integer(version);
        out.key("payload");
        out.beginObject();
        // The visit compiles only if each kind of drag has a handler, so a new kind can't be left
        // out silently.
        std::visit(Overloaded{
                       [&](const MusicDrag::OneTrack& one) {
                           out.key("track");
                           out.beginObject();
                           // The key _0 holds the kind's main value, and decodePayload reads it
                           // under the same name.
                           out.key("_0");
                           json::Coding<Track>::encode(out, one.track);
                           out.endObject();
                       },
                       [&](const MusicDrag::Tracks& many) {
                           out.key("tracks");
                           out.beginObject();
                           out.key("_0");
                           out.beginArray();
                           for (const Track& track : many.tracks) json::Coding<Track>::encode(out, track);
                           out.endArray();
                           out.endObject();
                       },
                       [&](const MusicDrag::QueueEntryRef& entry) {
                           out.key("queueEntry");
                           out.beginObject();
                           out.key("_0");
                           writeID(out, entry.entryID);
                           out.endObject();
                       },
                       [&](const MusicDrag::PlaylistEntry& entry) {
                           out.key("playlistEntry");
                           out.beginObject();
                           out.key("_0");
                           writeID(out, entry.entryID);
                           out.key("playlistID");
                           writeID(out, entry.playlistID);
                           out.endObject();
                       },
                       [&](const MusicDrag::PlaylistEntries& entries) {
                           out.key("playlistEntries");
                           out.beginObject();
                           out.key("_0");
                           writeIDs(out, entries.entryIDs);
                           out.key("playlistID");
                           writeID(out, entries.playlistID);
                           out.endObject();
                       },
                   },
                   drag.payload);
        out.endObject();
        out.endObject();
    }
    // The size is known only once the text is complete. It is the limit decode applies, so an
    // envelope that passes here isn't refused there for its length.
    if (text.size() > maximumBytes) refuse();
    return QByteArray::fromStdString(text);
}

MusicDrag MusicDragEnvelope::decode(const QByteArray& data, const ArtworkTrust& trust) {
    // The limit bounds the work before the parser sees a byte.
    if (static_cast<std::size_t>(data.size()) > maximumBytes) refuse();
    // The view refers to the bytes in data without copying them, so data must outlive the parse.
    const Json document = json::parse(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (!document.is_object()) json::throwTypeMismatch("a dictionary", document);
    const auto documentVersion = json::required<std::int64_t>(document, "version");
    const Json& payload = json::requiredValue(document, "payload");
    MusicDrag drag = json::decodeMemberWith("payload", [&] { return decodePayload(payload); });
    // Checked after the payload is decoded, so a malformed payload of another version throws a
    // decoding error, not this refusal.
    if (documentVersion != version) refuse();
    validate(drag, trust);
    return drag;
}

// A single entry reference holds only parsed ids, so there is nothing to limit. Lists must hold at
// least one item and at most maximumItems.
void MusicDragEnvelope::validate(const MusicDrag& drag, const ArtworkTrust& trust) {
    std::visit(Overloaded{
                   [&](const MusicDrag::OneTrack& one) { validateTrack(one.track, trust); },
                   [&](const MusicDrag::Tracks& many) {
                       // The count is checked before the loop, so an oversized list is refused
                       // without looking at its tracks.
                       if (many.tracks.empty() || many.tracks.size() > maximumItems) refuse();
                       for (const Track& track : many.tracks) validateTrack(track, trust);
                   },
                   [](const MusicDrag::QueueEntryRef&) {},
                   [](const MusicDrag::PlaylistEntry&) {},
                   [](const MusicDrag::PlaylistEntries& entries) {
                       if (entries.entryIDs.empty() || entries.entryIDs.size() > maximumItems) refuse();
                       std::set<UUID> seen;
                       for (const UUID& id : entries.entryIDs) {
                           // Inserting an id that is already in the set reports false, so the ids
                           // a, b, a are refused at the third.
                           if (!seen.insert(id).second) refuse();
                       }
                   },
               },
               drag.payload);
}

// Refuses at the first rule broken. Id and title must have visible text; artist and album may be
// empty. Duration and artwork are checked only when present.
void MusicDragEnvelope::validateTrack(const Track& track, const ArtworkTrust& trust) {
    if (track.id.kind != ResourceKind::song) refuse();
    if (!isValidText(track.id.rawValue, 512, true)) refuse();
    if (!isValidText(track.title, 1024, true)) refuse();
    if (!isValidText(track.artist, 1024, false)) refuse();
    if (!isValidText(track.album, 1024, false)) refuse();
    if (track.duration) {
        const double duration = *track.duration;
        // The finite test is needed for NaN, for which both comparisons are false. The bounds
        // themselves pass: 0 and 86400 are accepted, -1 and 86401 refused.
        if (!std::isfinite(duration) || duration < 0 || duration > 86400) refuse();
    }
    if (const auto& url = track.artworkURL) {
        if (url->absoluteString().size() > 4096) refuse();
        // A URL carrying a user name or password is refused even if its address would be trusted.
        if (url->user() || url->password()) refuse();
        const std::string scheme = asciiLowercased(url->scheme());
        // The musickit scheme skips the trust check only for a song of library origin; the same
        // URL on a song of another origin must be trusted. The scheme was lowercased, so MusicKit
        // matches too.
        const bool native = scheme == "musickit" && track.id.origin == ResourceOrigin::library;
        if (!native && !trust.isTrusted(*url)) refuse();
    }
}

// The maximum counts UTF-8 bytes, not characters: 1024 bytes hold 1024 ASCII letters but only 512
// two-byte ones. The length is tested before any conversion, so overlong text costs no decoding.
bool MusicDragEnvelope::isValidText(std::string_view text, std::size_t maximum, bool refusesBlank) {
    if (text.size() > maximum) return false;
    // Trimming removes whitespace at both ends, so a title of three spaces counts as blank and is
    // refused.
    if (refusesBlank && QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed().isEmpty()) return false;
    return !containsControlCharacter(text);
}

// Goes by Unicode category over whole code points, so characters beyond the 16-bit range are
// classed as one, not as two surrogates. A line break (U+000A) is refused as a control and a
// zero-width joiner (U+200D) as a format character, which also refuses emoji joined with it.
bool MusicDragEnvelope::containsControlCharacter(std::string_view text) {
    for (const char32_t scalar : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4()) {
        const auto category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format) return true;
    }
    return false;
}

}  // namespace lorvane
