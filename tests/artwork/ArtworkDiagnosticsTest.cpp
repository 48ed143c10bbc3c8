// The start-up inventory in the log: a summary line per list, then its scheme lines in name order.
#include <gtest/gtest.h>

#include "Lorvane/artwork/ArtworkDiagnostics.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {
namespace artwork_diagnostics_test {
namespace {

// Passing no artwork gives a track that counts as nil. URL::make yields an optional too, so its
// result goes straight in, and an address that failed to parse would also be counted as nil.
Track song(std::string id, std::optional<URL> artwork) {
    Track::Parts parts;
    parts.id = ResourceID{std::move(id), ResourceKind::song, ResourceOrigin::library};
    parts.title = "Song";
    parts.artworkURL = std::move(artwork);
    return Track(std::move(parts));
}

MusicResource resource(std::string id, ResourceKind kind, std::optional<URL> artwork) {
    MusicResource item;
    item.id = ResourceID{std::move(id), kind, ResourceOrigin::library};
    item.title = "Item";
    item.artworkURL = std::move(artwork);
    return item;
}

TEST(ArtworkDiagnosticsTest, LogsSongsAlbumsAndArtistsWithTheirSchemesInNameOrder) {
    UserSnapshot snapshot;
    // The six songs cover the counters: 1 is nil, 2 trusted HTTPS, 3 plain http, and 4 to 6 fall
    // under other, which makes other=3. Their schemes arrive as MusicKit, zeta, alpha, so the
    // expected alpha, musickit, zeta shows both the sorting and the lower-casing.
    snapshot.library = {song("1", std::nullopt), song("2", URL::make("https://is1.mzstatic.com/a.jpg")),
                        song("3", URL::make("http://example.com/a.jpg")), song("4", URL::make("MusicKit://artwork/4")),
                        song("5", URL::make("zeta://x")), song("6", URL::make("alpha://x"))};
    // The playlist belongs to none of the three lists, so albums stay at total=1 and artists at
    // total=0.
    snapshot.libraryResources = {resource("7", ResourceKind::album, URL::make("musickit://artwork/7")),
                                 resource("8", ResourceKind::playlist, URL::make("musickit://artwork/8"))};
    auto sink = std::make_shared<RecordingLogSink>();

    ArtworkDiagnostics::logInventory(Log("ArtworkDiagnostics", sink), snapshot, ArtworkTrust{});

    // Comparing the whole vector also pins the order and rules out extra lines. The empty artist
    // list still gets its summary, but no scheme line.
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{
        "Artwork inventory songs: total=6 nil=1 trustedHTTPS=1 otherHTTPS=0 http=1 file=0 other=3",
        "Artwork native scheme songs: alpha count=1",
        "Artwork native scheme songs: musickit count=1",
        "Artwork native scheme songs: zeta count=1",
        "Artwork inventory albums: total=1 nil=0 trustedHTTPS=0 otherHTTPS=0 http=0 file=0 other=1",
        "Artwork native scheme albums: musickit count=1",
        "Artwork inventory artists: total=0 nil=0 trustedHTTPS=0 otherHTTPS=0 http=0 file=0 other=0",
    }));
    for (const auto& entry : sink->entries()) EXPECT_EQ(entry.category, "ArtworkDiagnostics");
}

}  // namespace
}  // namespace artwork_diagnostics_test
}  // namespace lorvane
