// The music drag envelope: its JSON form, the byte limits on both sides (checked before parsing
// when reading), the version, and the validation of payloads and songs.
#include <gtest/gtest.h>

#include <limits>

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/JsonURL.h"

namespace lorvane {
namespace music_drag_envelope_test {
namespace {

// The defaults alone pass validateTrack, as the "plain" case below shows, so a test can change one
// field and know that a refusal comes from it.
Track song(std::string id = "s1", std::string title = "Song") {
    return Track(Track::Parts{.id = ResourceID{std::move(id)}, .title = std::move(title), .artist = "A", .album = "B",
                              .duration = 180});
}

// Only the transfer error counts as a refusal; an exception of another type passes through and
// fails the test instead of being read as "refused".
bool refused(const Track& track) {
    try {
        MusicDragEnvelope::validateTrack(track);
        return false;
    } catch (const MusicDragTransferError&) {
        return true;
    }
}

// Asks validate directly, without encoding, so the counts are tested apart from the byte limit
// that encode applies.
bool refused(const MusicDrag& drag) {
    try {
        MusicDragEnvelope::validate(drag);
        return false;
    } catch (const MusicDragTransferError&) {
        return true;
    }
}

// A document of exactly `size` bytes holding a valid one-song payload, padded in the title.
QByteArray documentOfSize(std::size_t size, int version = 1) {
    Track track = song();
    // The head opens three objects and the tail closes two, so the padding lands in an extra "pad"
    // member of the root, which decode has to ignore for the document to be valid.
    const std::string head = R"({"version":)" + std::to_string(version) + R"(,"payload":{"track":{"_0":)";
    std::string body;
    json::TextWriter out(body);
    json::Coding<Track>::encode(out, track);
    const std::string tail = "}},\"pad\":\"";
    std::string text = head + body + tail;
    // The 2 stands for the closing quote and brace: with 150 bytes so far and a size of 1000, 848
    // fill bytes give 150 + 848 + 2 = 1000. The size must leave room for all of this, since the
    // unsigned subtraction would otherwise wrap to a huge length.
    text += std::string(size - text.size() - 2, 'x') + "\"}";
    return QByteArray::fromStdString(text);
}

TEST(MusicDragEnvelope, EveryCaseRoundTripsInItsDocumentedForm) {
    // Fixed ids let the written text be compared exactly below; their hex letters show that ids
    // are written in upper case.
    const UUID entry = *UUID::parse("0A1B2C3D-0000-4000-8000-00000000000A");
    const UUID playlist = *UUID::parse("0A1B2C3D-0000-4000-8000-00000000000B");
    // A song may repeat within one drag ("s1" twice), an entry id may not, so the playlist's id
    // serves as the second, different entry id.
    const MusicDrag drags[] = {
        MusicDrag::track(song()), MusicDrag::tracks({song("s1"), song("s1"), song("s2")}), MusicDrag::queueEntry(entry),
        MusicDrag::playlistEntry(entry, playlist), MusicDrag::playlistEntries({entry, playlist}, playlist)};
    for (const MusicDrag& drag : drags) EXPECT_EQ(MusicDragEnvelope::decode(MusicDragEnvelope::encode(drag)), drag);

    // The round trip would also pass if encode and decode agreed on other key names, so the raw
    // text is parsed on its own and its keys are compared.
    const json::Json document = json::parse(MusicDragEnvelope::encode(MusicDrag::playlistEntry(entry, playlist)).toStdString());
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["payload"]["playlistEntry"]["_0"], "0A1B2C3D-0000-4000-8000-00000000000A");
    EXPECT_EQ(document["payload"]["playlistEntry"]["playlistID"], "0A1B2C3D-0000-4000-8000-00000000000B");
    EXPECT_EQ(MusicDragEnvelope::mimeType(), "application/x-org.lorvane.lorvane.track-entry");
}

TEST(MusicDragEnvelope, SizeLimitsAndVersion) {
    // The limit is inclusive: 262'144 bytes are read, one byte more is refused.
    EXPECT_NO_THROW(MusicDragEnvelope::decode(documentOfSize(262'144)));
    EXPECT_THROW(MusicDragEnvelope::decode(documentOfSize(262'145)), MusicDragTransferError);
    // Refused before parsing: data that is not JSON at all still gets the size refusal.
    EXPECT_THROW(MusicDragEnvelope::decode(QByteArray(262'145, '{')), MusicDragTransferError);
    // At 1000 bytes the size cannot be the cause and the payload is valid, so the version alone
    // decides; a number below 1 is refused like one above it.
    EXPECT_THROW(MusicDragEnvelope::decode(documentOfSize(1000, 2)), MusicDragTransferError);
    EXPECT_THROW(MusicDragEnvelope::decode(documentOfSize(1000, 0)), MusicDragTransferError);

    // 200 songs of about 1,400 bytes each: valid, but too large to write.
    std::vector<Track> large(200, song("s1", std::string(1024, 'x')));
    // The titles alone make 200 * 1024 = 204,800 bytes, which is under the limit; the artists
    // bring the text to 200 * 1324 = 264,800, over it before any JSON keys are counted. Count and
    // title length each stay just within their own limits.
    for (Track& track : large) track.artist = std::string(300, 'y');
    EXPECT_THROW(MusicDragEnvelope::encode(MusicDrag::tracks(large)), MusicDragTransferError);
}

TEST(MusicDragEnvelope, StructureErrorsKeepTheJsonError) {
    // Each document is broken in its structure: no JSON, a missing member, no case or two cases in
    // the payload, a wrong type. The one with version 2 also has an unknown case, and the
    // structure error wins there, while a well-formed version 2 gets the transfer error.
    const char* documents[] = {
        "not json",
        R"({"payload":{"queueEntry":{"_0":"0A1B2C3D-0000-4000-8000-00000000000A"}}})",
        R"({"version":1})",
        R"({"version":1,"payload":{}})",
        R"({"version":2,"payload":{"other":{}}})",
        R"({"version":1,"payload":{"queueEntry":{"_0":"0A1B2C3D-0000-4000-8000-00000000000A"},"track":{}}})",
        R"({"version":1,"payload":{"queueEntry":{}}})",
        R"({"version":1,"payload":{"queueEntry":{"_0":5}}})",
        R"({"version":1,"payload":{"playlistEntry":{"_0":"0A1B2C3D-0000-4000-8000-00000000000A"}}})",
        "[1]",
    };
    for (const char* document : documents) {
        EXPECT_THROW(MusicDragEnvelope::decode(QByteArray(document)), json::DecodingError) << document;
    }
    // Unknown members are ignored at the root and beside the payload's case, and the payload may
    // come before the version. Only a second known case, as in the list above, makes the payload
    // ambiguous.
    EXPECT_EQ(MusicDragEnvelope::decode(QByteArray(
                  R"({"extra":true,"payload":{"queueEntry":{"_0":"0A1B2C3D-0000-4000-8000-00000000000A"},"x":1},"version":1})")),
              MusicDrag::queueEntry(*UUID::parse("0A1B2C3D-0000-4000-8000-00000000000A")));
}

TEST(MusicDragEnvelope, PayloadCounts) {
    const UUID p = UUID::random();
    const UUID a = UUID::random();
    // The limit counts items, not different songs: 200 copies of one song pass and 201 do not.
    EXPECT_FALSE(refused(MusicDrag::tracks(std::vector<Track>(200, song()))));
    EXPECT_TRUE(refused(MusicDrag::tracks(std::vector<Track>(201, song()))));
    EXPECT_TRUE(refused(MusicDrag::tracks({})));
    EXPECT_TRUE(refused(MusicDrag::playlistEntries({}, p)));
    // Unlike songs, entry ids must differ within one drag.
    EXPECT_TRUE(refused(MusicDrag::playlistEntries({a, a}, p)));
    // Random ids keep the duplicate rule out of play, so the count alone can refuse these 201
    // entries.
    std::vector<UUID> many;
    for (int i = 0; i < 201; ++i) many.push_back(UUID::random());
    EXPECT_TRUE(refused(MusicDrag::playlistEntries(many, p)));
    // Dropping the last id leaves 200 of the same entries, which pass.
    many.pop_back();
    EXPECT_FALSE(refused(MusicDrag::playlistEntries(many, p)));
    EXPECT_FALSE(refused(MusicDrag::queueEntry(a)));
}

TEST(MusicDragEnvelope, SongValidation) {
    // NaN compares false with both 0 and 86400, so a check that only asks "below zero or above a
    // day" would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each call starts from a fresh plain song, so the changes of one case never reach another.
    auto with = [](auto change) {
        Track track = song();
        change(track);
        return track;
    };
    // The origin matters as well as the address: the musickit scheme, in either letter case,
    // passes for a library song and is refused for a catalog one. Web artwork needs https, port
    // 443 if one is given, no user name, and a host whose name ends at a dot, not merely in the
    // same letters.
    auto artwork = [&](const char* url, ResourceOrigin origin = ResourceOrigin::catalog) {
        return with([&](Track& t) {
            t.artworkURL = URL::make(url);
            t.id.origin = origin;
        });
    };
    // 342 characters of three bytes each make 1026 bytes, so this title is refused only if the
    // limit of 1024 counts bytes and not characters.
    std::string threeByte;
    for (int i = 0; i < 342; ++i) threeByte += "\xE2\x82\xAC";  // €
    // A title must hold more than spaces, while artist and album may be blank. Control characters
    // are refused, and so are invisible ones such as a joiner or a soft hyphen. A duration may be
    // missing or lie from 0 to 86400 seconds, both ends included; -0.0 equals 0 and passes.
    const struct {
        const char* name;
        Track track;
        bool refused;
    } cases[] = {
        {"plain", song(), false},
        {"album id", with([](Track& t) { t.id.kind = ResourceKind::album; }), true},
        {"blank id", with([](Track& t) { t.id.rawValue = "  "; }), true},
        {"long id", with([](Track& t) { t.id.rawValue = std::string(513, 'i'); }), true},
        {"title 1024", with([](Track& t) { t.title = std::string(1024, 't'); }), false},
        {"title 1025", with([](Track& t) { t.title = std::string(1025, 't'); }), true},
        {"title 1026 bytes in 342 characters", with([&](Track& t) { t.title = threeByte; }), true},
        {"title of spaces", with([](Track& t) { t.title = "   "; }), true},
        {"title with tab", with([](Track& t) { t.title = "a\tb"; }), true},
        {"title with joiner", with([](Track& t) { t.title = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"; }), true},
        {"title with soft hyphen", with([](Track& t) { t.title = "a\xC2\xAD" "b"; }), true},
        {"blank artist", with([](Track& t) { t.artist = "  "; }), false},
        {"empty album", with([](Track& t) { t.album = ""; }), false},
        {"artist with line feed", with([](Track& t) { t.artist = "a\nb"; }), true},
        {"album 1025", with([](Track& t) { t.album = std::string(1025, 'a'); }), true},
        {"no duration", with([](Track& t) { t.duration.reset(); }), false},
        {"one day", with([](Track& t) { t.duration = 86400; }), false},
        {"past a day", with([](Track& t) { t.duration = 86400.5; }), true},
        {"negative zero", with([](Track& t) { t.duration = -0.0; }), false},
        {"negative", with([](Track& t) { t.duration = -1; }), true},
        {"nan", with([&](Track& t) { t.duration = nan; }), true},
        {"artwork host", artwork("https://is1-ssl.mzstatic.com/a.jpg"), false},
        {"artwork port 443", artwork("https://is1.mzstatic.com:443/a.jpg"), false},
        {"artwork port 8443", artwork("https://is1.mzstatic.com:8443/a.jpg"), true},
        {"artwork http", artwork("http://is1.mzstatic.com/a.jpg"), true},
        {"artwork user", artwork("https://me@is1.mzstatic.com/a.jpg"), true},
        {"artwork password", artwork("https://me:pw@is1.mzstatic.com/a.jpg"), true},
        {"artwork other host", artwork("https://evilmzstatic.com/a.jpg"), true},
        {"musickit library", artwork("MUSICKIT://artwork/1", ResourceOrigin::library), false},
        {"musickit catalog", artwork("musickit://artwork/1"), true},
        {"artwork too long", artwork(("https://a.mzstatic.com/" + std::string(4100, 'p')).c_str()), true},
    };
    for (const auto& c : cases) EXPECT_EQ(refused(c.track), c.refused) << c.name;
}

}  // namespace
}  // namespace music_drag_envelope_test
}  // namespace lorvane
