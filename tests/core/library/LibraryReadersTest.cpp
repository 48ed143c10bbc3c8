// The library songs, playlists and playlist tracks reads over a scripted gateway: page order and
// identity, the addresses asked for, the bounds, refusals of their own, and cancellation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LibraryReaderTestSupport.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::testing {
namespace library_readers_test {
namespace {

// Runs the reads of library songs, playlists and playlist tracks against scripted answers, and
// checks both what they return and what they asked for. The helpers write JSON pages by hand; a
// test queues them on the gateway in the order they will be asked for, runs a read, then compares
// identifiers, addresses or the kind of error. The gateway counts requests over its whole life, so
// a test that needs a count from zero makes a new one and must hand it to the reader as well. The
// two cancellation tests spawn the read themselves and step the executor by hand.
std::string songEntry(const std::string& id, const std::string& type = "library-songs") {
    return R"({"id":")" + id + R"(","type":")" + type + R"(","attributes":{"name":"Song )" + id + R"("}})";
}

// A page of the given entries (JSON objects), with a next link when given.
std::string page(const std::vector<std::string>& entries, const std::string& next = "") {
    std::string text = R"({"data":[)";
    // The comma goes before each entry but the first, so an empty list still gives valid JSON:
    // {"data":[]}.
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ",") + entries[i];
    text += "]";
    // The link is inserted as it stands, without escaping, so it must not hold quotes or
    // backslashes.
    if (!next.empty()) text += R"(,"next":")" + next + R"(")";
    return text + "}";
}

std::vector<std::string> ids(const std::vector<Track>& tracks) {
    std::vector<std::string> result;
    for (const Track& track : tracks) result.push_back(track.id.rawValue);
    return result;
}

// Gives nullopt when the read succeeds, so a comparison with an expected case fails then too.
// Errors of other types pass through and fail the test, which keeps a decoding error from being
// taken for a refusal.
template <class Read>
std::optional<CatalogError::Case> catalogErrorOf(Read read) {
    try {
        read();
    } catch (const CatalogError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

// 8 * 1024 * 1024 bytes.
constexpr std::size_t eightMiB = 8388608;
constexpr auto unavailable = CatalogError::Case::resourceUnavailable;

using LibrarySongReadTest = LibraryReaderTest;

TEST_F(LibrarySongReadTest, AnEmptyLibraryIsOnePageAndTwoEmptyReports) {
    gateway->answer(page({}));
    std::vector<std::vector<Track>> reports;
    EXPECT_TRUE(readSongs(&reports).empty());
    EXPECT_EQ(gateway->requestTexts(),
              (std::vector<std::string>{"/v1/me/library/songs?limit=100&include=catalog&include[songs]=artists"}));
    // There is one report more than there are pages: one page gives two here, and two pages give
    // three in the next test.
    EXPECT_EQ(reports, (std::vector<std::vector<Track>>{{}, {}}));
}

TEST_F(LibrarySongReadTest, PagesFollowTheirLinksAndEachSongCountsOnceAtItsFirstPlace) {
    // The link asks for other includes on purpose. The reader keeps its offset but puts its own
    // include parameters in place of those, as the second address below shows; otherwise later
    // pages would carry other data than the first.
    gateway->answer(page({songEntry("i.1"), songEntry("i.2")},
                         "/v1/me/library/songs?offset=100&include=albums&include[songs]=composers"));
    gateway->answer(page({songEntry("i.2"), songEntry("i.3")}));
    std::vector<std::vector<Track>> reports;
    EXPECT_EQ(ids(readSongs(&reports)), (std::vector<std::string>{"i.1", "i.2", "i.3"}));
    EXPECT_EQ(gateway->requestTexts(),
              (std::vector<std::string>{"/v1/me/library/songs?limit=100&include=catalog&include[songs]=artists",
                                        "/v1/me/library/songs?offset=100&include=catalog&include[songs]=artists"}));
    // Stops the test here if a report is missing, since the next lines index into the list.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(ids(reports[1]), (std::vector<std::string>{"i.1", "i.2"}));
    // i.2 was already reported with the first page, so the second page reports only what it adds.
    EXPECT_EQ(ids(reports[2]), (std::vector<std::string>{"i.3"}));
}

TEST_F(LibrarySongReadTest, ALinkOffTheSongsPathFailsWithoutARequest) {
    // Each link is wrong in one respect: the path, the host, the port, the scheme. The first is
    // relative and the others are absolute, so both forms are covered.
    for (const char* next : {"/v1/me/library/albums?offset=100", "https://example.com/v1/me/library/songs?offset=1",
                             "https://api.music.apple.com:8443/v1/me/library/songs?offset=1",
                             "http://api.music.apple.com/v1/me/library/songs?offset=1"}) {
        // A new gateway for each link keeps the request count at one per round; the reader holds
        // its own pointer, so it has to be replaced there too.
        gateway = std::make_shared<ScriptedGateway>();
        songs.gateway = gateway;
        gateway->answer(page({songEntry("i.1")}, next));
        EXPECT_EQ(urlErrorOf([&] { readSongs(); }), URLError::Case::badURL) << next;
        EXPECT_EQ(gateway->requests().size(), 1u) << next;
    }
}

TEST_F(LibrarySongReadTest, ARepeatedPageEndsTheReadInsteadOfLooping) {
    gateway->answer(page({songEntry("i.1")}, "/v1/me/library/songs?offset=100"));
    // This link differs in text from the one before, but with the reader's own includes put in it
    // asks for the same address. The repeat is therefore found on the address to be requested and
    // not on the raw link, and no third request goes out.
    gateway->answer(page({songEntry("i.2")}, "/v1/me/library/songs?offset=100&include=catalog"));
    EXPECT_EQ(catalogErrorOf([&] { readSongs(); }), unavailable);
    EXPECT_EQ(gateway->requests().size(), 2u);
}

// Answers of 'x' are not JSON: a decoding error shows that an answer passed the bound, a
// CatalogError that it was refused before decoding.
TEST_F(LibrarySongReadTest, EachAnswerIsBoundedToEightMebibytesBeforeDecoding) {
    // One byte over the bound, 8388609 in all.
    gateway->answer(std::string(eightMiB + 1, 'x'));
    EXPECT_EQ(catalogErrorOf([&] { readSongs(); }), unavailable);

    // The bound applies to each answer alone, not to the read.
    gateway->answer(page({songEntry("i.1")}, "/v1/me/library/songs?offset=1"));
    // Exactly at the bound, so it is still decoded. Together with the page before it the read is
    // over 8 MiB, which the songs read allows and the playlist tracks read does not.
    gateway->answer(std::string(eightMiB, 'x'));
    EXPECT_THROW(readSongs(), json::DecodingError);
}

TEST_F(LibrarySongReadTest, AnEntryOfAnotherTypeOrAnUnreadablePageFailsTheWholeRead) {
    // The good entry beside it is not returned either: a songs read gives the whole library or an
    // error. The playlist tracks read, by contrast, skips such a video.
    gateway->answer(page({songEntry("i.1"), songEntry("v.1", "library-music-videos")}));
    EXPECT_EQ(catalogErrorOf([&] { readSongs(); }), unavailable);

    // A song without attributes has the right type but cannot be decoded, so the error is a
    // DecodingError and not a CatalogError.
    gateway->answer(R"({"data":[{"id":"i.1","type":"library-songs"}]})");
    EXPECT_THROW(readSongs(), json::DecodingError);
}

TEST_F(LibrarySongReadTest, CancellingEndsTheReadBeforeTheNextRequest) {
    gateway->answer(page({songEntry("i.1")}, "/v1/me/library/songs?offset=100"));
    // Kept in a named local because the coroutine uses the captured this through the lambda
    // object, and the executor resumes it after spawn has returned.
    auto read = [this]() -> async::Task<std::vector<Track>> { co_return co_await songs.readSongsQuietly(); };
    auto handle = async::spawn(executor, read);
    // Reads the first page and then runs dry, because the read is waiting on the manual clock,
    // which has not moved.
    executor.runUntilIdle();
    // The second page waits for its turn, 0.4 s after the first.
    EXPECT_EQ(gateway->requests().size(), 1u);
    handle.cancel();
    executor.runUntilIdle();
    // Moves past the 0.4 s turn, so the second request would go out now if the cancelled read were
    // still waiting for it.
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(endedCancelled(handle));
    EXPECT_EQ(gateway->requests().size(), 1u);
}

TEST_F(LibrarySongReadTest, PagesThatArriveAtOnceAreReadOnePerTurnSoACancelBetweenThemAsksNoMore) {
    // Unpaced traffic and a gateway that answers in the same turn: the demo's import.
    traffic.setPaced(false);
    gateway->answer(page({songEntry("i.1")}, "/v1/me/library/songs?offset=100"));
    gateway->answer(page({songEntry("i.2")}, "/v1/me/library/songs?offset=200"));
    auto read = [this]() -> async::Task<std::vector<Track>> { co_return co_await songs.readSongsQuietly(); };
    auto handle = async::spawn(executor, read);
    // A single step of the executor. Running until idle would read both pages and leave no gap in
    // which to cancel.
    ASSERT_TRUE(executor.runOne());
    EXPECT_EQ(gateway->requests().size(), 1u) << "one turn reads one page";
    // The first page has a link, so the read still has work to do when the cancel comes.
    EXPECT_FALSE(handle.isFinished());
    // A quit handled between two turns.
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(handle));
    // The second scripted answer is never asked for, although it could have been given at once.
    EXPECT_EQ(gateway->requests().size(), 1u);
}

using LibraryPlaylistTracksReadTest = LibraryReaderTest;

TEST_F(LibraryPlaylistTracksReadTest, TheFirstPageAsksForTheCatalogSongsToo) {
    // The library song carries its catalog counterpart as a relationship; the reader takes the
    // catalog identifier 100 and the ISRC from there, since the entry's own attributes hold only a
    // name.
    gateway->answer(page({R"({"id":"i.1","type":"library-songs","attributes":{"name":"S"},
        "relationships":{"catalog":{"data":[{"id":"100","type":"songs","attributes":{"isrc":"USRC17607839"}}]}}})"}));
    const auto tracks = readTracks(libraryPlaylist("p.1"));
    EXPECT_EQ(gateway->requestTexts(),
              (std::vector<std::string>{"/v1/me/library/playlists/p.1/tracks?limit=100&include=catalog"}));
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].catalogID, (ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog}));
    EXPECT_EQ(tracks[0].isrc, "USRC17607839");
}

TEST_F(LibraryPlaylistTracksReadTest, TracksKeepPlaylistOrderAndRepeatsAndSkipOtherEntries) {
    // The video is left out, and i.1 stays twice because a playlist may hold a song more than
    // once. The songs read would have dropped the repeat and failed on the video.
    gateway->answer(page({songEntry("i.1"), songEntry("v.1", "library-music-videos"), songEntry("i.1")},
                         "/v1/me/library/playlists/p.1/tracks?offset=100&include=albums"));
    // An entry of type songs, as opposed to library-songs, counts as a track as well.
    gateway->answer(page({songEntry("200", "songs")}));
    EXPECT_EQ(ids(readTracks(libraryPlaylist("p.1"))), (std::vector<std::string>{"i.1", "i.1", "200"}));
    EXPECT_EQ(gateway->requestTexts().back(), "/v1/me/library/playlists/p.1/tracks?offset=100&include=catalog");
}

TEST_F(LibraryPlaylistTracksReadTest, AnEmptyPlaylistIsOneRequest) {
    gateway->answer(page({}));
    EXPECT_TRUE(readTracks(libraryPlaylist("p.1")).empty());
    EXPECT_EQ(gateway->requests().size(), 1u);
}

TEST_F(LibraryPlaylistTracksReadTest, LinksElsewhereAndUnusableIdentifiersFailWithBadURL) {
    // A well-formed link, but to the tracks of another playlist: following it would mix two
    // playlists in one result.
    gateway->answer(page({songEntry("i.1")}, "/v1/me/library/playlists/p.2/tracks?offset=100"));
    EXPECT_EQ(urlErrorOf([&] { readTracks(libraryPlaylist("p.1")); }), URLError::Case::badURL);
    EXPECT_EQ(gateway->requests().size(), 1u);

    // The identifier becomes part of the request path, where a slash would begin a new segment. It
    // is refused before anything is sent, so the count below is still one.
    EXPECT_EQ(urlErrorOf([&] { readTracks(libraryPlaylist("p/1")); }), URLError::Case::badURL);
    // A catalog playlist has no place under the library path, so its identifier is refused in the
    // same way.
    EXPECT_EQ(urlErrorOf([&] { readTracks(ResourceID{"pl.1", ResourceKind::playlist, ResourceOrigin::catalog}); }),
              URLError::Case::badURL);
    EXPECT_EQ(gateway->requests().size(), 1u);
}

TEST_F(LibraryPlaylistTracksReadTest, RepeatsAndTooManyPagesAreRefused) {
    // The link leads back to the very address of the first request, so the read ends after one
    // request.
    gateway->answer(page({songEntry("i.1")}, "/v1/me/library/playlists/p.1/tracks?limit=100&include=catalog"));
    EXPECT_EQ(catalogErrorOf([&] { readTracks(libraryPlaylist("p.1")); }), unavailable);
    EXPECT_EQ(gateway->requests().size(), 1u);

    gateway = std::make_shared<ScriptedGateway>();
    playlists.gateway = gateway;
    // Every page links to an offset not seen before, so the check for repeats stays quiet and only
    // the limit on pages can end the read. The thousandth page still has a link, and that one is
    // refused without a request.
    for (int i = 1; i <= 1000; ++i) {
        gateway->answer(page({}, "/v1/me/library/playlists/p.1/tracks?offset=" + std::to_string(i)));
    }
    EXPECT_EQ(catalogErrorOf([&] { readTracks(libraryPlaylist("p.1")); }), unavailable);
    EXPECT_EQ(gateway->requests().size(), 1000u);
}

TEST_F(LibraryPlaylistTracksReadTest, TheAnswersOfOneReadAreBoundedTogether) {
    gateway->answer(std::string(eightMiB + 1, 'x'));
    EXPECT_EQ(catalogErrorOf([&] { readTracks(libraryPlaylist("p.1")); }), unavailable);

    // The sizes of all answers are added up. If this page had 200 bytes, the second could have
    // 8388408: with exactly that many the answer is decoded, and with one more it is refused.
    const std::string first = page({songEntry("i.1")}, "/v1/me/library/playlists/p.1/tracks?offset=1");
    gateway->answer(first);
    gateway->answer(std::string(eightMiB - first.size(), 'x'));
    EXPECT_THROW(readTracks(libraryPlaylist("p.1")), json::DecodingError);

    gateway->answer(first);
    gateway->answer(std::string(eightMiB - first.size() + 1, 'x'));
    EXPECT_EQ(catalogErrorOf([&] { readTracks(libraryPlaylist("p.1")); }), unavailable);
    // One request for the first read and two for each of the others. A read over the bound has
    // still asked for the answer that broke it.
    EXPECT_EQ(gateway->requests().size(), 5u);
}

TEST_F(LibraryPlaylistTracksReadTest, ASongEntryThatCannotBeATrackFailsTheRead) {
    // An entry of a song type is not skipped as a video is. Without attributes it ends the read
    // with a CatalogError, where the songs read reports the same entry as a DecodingError.
    gateway->answer(page({songEntry("i.1"), R"({"id":"i.2","type":"library-songs"})"}));
    EXPECT_EQ(catalogErrorOf([&] { readTracks(libraryPlaylist("p.1")); }), unavailable);
}

using LibraryPlaylistsReadTest = LibraryReaderTest;

// A library playlist entry; attributes and members are JSON text to add inside the attributes
// and the entry.
std::string playlistEntry(const std::string& id, const std::string& attributes = "", const std::string& members = "",
                          const std::string& type = "library-playlists") {
    // Both additions land directly behind existing members, so each must bring its own leading
    // comma, such as ,"artwork":{...}.
    return R"({"id":")" + id + R"(","type":")" + type + R"(","attributes":{"name":"List )" + id + R"(")" +
           attributes + "}" + members + "}";
}

TEST_F(LibraryPlaylistsReadTest, PlaylistsComeInPageOrderEachOnce) {
    // This link has no include parameter; the reader adds include=catalog before following it, as
    // the second address below shows.
    gateway->answer(page({playlistEntry("p.1"), playlistEntry("p.2")}, "/v1/me/library/playlists?offset=100"));
    // p.1 comes again on the second page and is dropped, so the names below hold it once, at its
    // first place.
    gateway->answer(page({playlistEntry("p.1"), playlistEntry("p.3")}));
    const auto resources = readPlaylists();
    std::vector<std::string> names;
    for (const auto& resource : resources) names.push_back(resource.id.rawValue + " " + resource.title);
    EXPECT_EQ(names, (std::vector<std::string>{"p.1 List p.1", "p.2 List p.2", "p.3 List p.3"}));
    EXPECT_EQ(gateway->requestTexts(),
              (std::vector<std::string>{"/v1/me/library/playlists?limit=100&include=catalog",
                                        "/v1/me/library/playlists?offset=100&include=catalog"}));
    EXPECT_EQ(resources[0].id, libraryPlaylist("p.1"));
    EXPECT_EQ(resources[0].playlistSource, LibraryPlaylistSource::appleMusicAPI);
    EXPECT_EQ(resources[0].subtitle, "");
}

TEST_F(LibraryPlaylistsReadTest, TheFirstTrustedCoverWinsAtThreeHundredAndTwentyPixels) {
    const std::string untrustedOwn = R"(,"artwork":{"url":"https://example.com/{w}x{h}.jpg"})";
    // The album comes first and has a cover on an accepted host, yet the playlist's cover is
    // expected below: only a catalog entry of type playlists may lend its cover.
    const std::string catalog = R"(,"relationships":{"catalog":{"data":[{"id":"a","type":"albums","attributes":{"artwork":{"url":"https://is1.mzstatic.com/album.jpg"}}},{"id":"pl.1","type":"playlists","attributes":{"artwork":{"url":"https://is1.mzstatic.com/{w}x{h}cc.jpg"}}}]}})";
    gateway->answer(page({playlistEntry("p.1", untrustedOwn, catalog),
                          playlistEntry("p.2", R"(,"artwork":{"url":"https://is2.mzstatic.com/{w}x{h}.jpg"})", catalog),
                          playlistEntry("p.3", untrustedOwn)}));
    const auto resources = readPlaylists();
    ASSERT_EQ(resources.size(), 3u);
    // p.1 falls back to the catalog because its own cover is on a foreign host, and both
    // placeholders become 320. p.2 keeps its own cover although the catalog offers one, and p.3
    // has no accepted cover at all and ends without one.
    EXPECT_EQ(resources[0].artworkURL, URL::make("https://is1.mzstatic.com/320x320cc.jpg"));
    EXPECT_EQ(resources[1].artworkURL, URL::make("https://is2.mzstatic.com/320x320.jpg"));
    EXPECT_EQ(resources[2].artworkURL, std::nullopt);
}

TEST_F(LibraryPlaylistsReadTest, RefusalsOfItsOwn) {
    gateway->answer(page({playlistEntry("i.1", "", "", "library-songs")}));
    EXPECT_EQ(catalogErrorOf([&] { readPlaylists(); }), unavailable);

    // With the reader's include=catalog added, this link is the first request again, so it is
    // refused as a repeat.
    gateway->answer(page({}, "/v1/me/library/playlists?limit=100"));
    EXPECT_EQ(catalogErrorOf([&] { readPlaylists(); }), unavailable);

    // A link to another library path gives badURL, not the CatalogError of the cases above.
    gateway->answer(page({}, "/v1/me/library/songs?offset=100"));
    EXPECT_EQ(urlErrorOf([&] { readPlaylists(); }), URLError::Case::badURL);

    gateway = std::make_shared<ScriptedGateway>();
    playlists.gateway = gateway;
    // The offsets all differ, so the limit on pages ends the read: 100 here, against 1000 for the
    // tracks of a playlist.
    for (int i = 1; i <= 100; ++i) gateway->answer(page({}, "/v1/me/library/playlists?offset=" + std::to_string(i)));
    EXPECT_EQ(catalogErrorOf([&] { readPlaylists(); }), unavailable);
    EXPECT_EQ(gateway->requests().size(), 100u);
}

}  // namespace
}  // namespace library_readers_test
}  // namespace lorvane::testing
