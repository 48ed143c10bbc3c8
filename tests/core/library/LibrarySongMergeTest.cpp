// Merging freshly fetched library songs into the songs already known: places, identity, trusted
// artwork and credits.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/library/LibrarySongImport.h"

namespace lorvane {
namespace library_song_merge_test {
namespace {

using fixtures::catalogSong;
using fixtures::librarySong;

// Checks how fetched library songs are merged into the known ones: which songs remain and in what
// order, and from which side each field is taken. mergeTracks does the whole merge at once, while
// completeKnown fills in known songs in place, and the last test shows that both ways lead to the
// same list. Most cases build a known and a fetched song with one identifier, let them differ in a
// single field and look at the merged song. The three addresses here stand for two covers on
// accepted hosts and one on a foreign host.
const std::optional<URL> trustedArt = URL::make("https://is1.mzstatic.com/a/240x240.jpg");
const std::optional<URL> otherTrustedArt = URL::make("https://is2.mzstatic.com/b/240x240.jpg");
const std::optional<URL> foreignArt = URL::make("https://example.com/a.jpg");

Track song(ResourceID id, std::optional<URL> artwork = std::nullopt) {
    Track track = fixtures::track(std::move(id));
    track.artworkURL = std::move(artwork);
    return track;
}

MusicResource artistCredit(std::string raw) {
    return fixtures::resource(ResourceID{std::move(raw), ResourceKind::artist, ResourceOrigin::catalog}, "Artist");
}

std::vector<std::string> ids(const std::vector<Track>& tracks) {
    std::vector<std::string> result;
    for (const Track& track : tracks) result.push_back(track.id.rawValue);
    return result;
}

TEST(LibrarySongMergeTest, KnownSongsKeepTheirPlacesAndNewFetchedSongsFollow) {
    // The third song repeats the first identifier, and fetched repeats i.3 below, so repeats are
    // tested on both sides.
    const std::vector<Track> known{song(librarySong("i.1")), song(librarySong("i.2")), song(librarySong("i.1"))};
    const std::vector<Track> fetched{song(librarySong("i.3")), song(librarySong("i.2")), song(librarySong("i.4")),
                                     song(librarySong("i.3"), trustedArt)};
    const auto merged = LibrarySongImport::mergeTracks(known, fetched);
    // i.1 and i.2 keep their places and the second i.1 goes. The fetched i.2 adds no entry, so i.3
    // and i.4 follow in fetched order.
    EXPECT_EQ(ids(merged), (std::vector<std::string>{"i.1", "i.2", "i.3", "i.4"}));
    // New songs are appended as fetched, the first of each identifier.
    EXPECT_EQ(merged[2], fetched[0]);

    EXPECT_EQ(LibrarySongImport::mergeTracks({}, fetched), (std::vector<Track>{fetched[0], fetched[1], fetched[2]}));
    // Repeats among the known songs are folded even when nothing was fetched.
    EXPECT_EQ(LibrarySongImport::mergeTracks(known, {}), (std::vector<Track>{known[0], known[1]}));
    // A repeat ahead of other songs: those behind it move up into its place.
    EXPECT_EQ(ids(LibrarySongImport::mergeTracks({known[0], known[0], known[1], known[0], fetched[0]}, {})),
              (std::vector<std::string>{"i.1", "i.2", "i.3"}));
}

TEST(LibrarySongMergeTest, CompletingOnlyLeavesNewFetchedSongsOut) {
    const std::vector<Track> known{song(librarySong("i.1")), song(librarySong("i.2")), song(librarySong("i.1"))};
    const std::vector<Track> fetched{song(librarySong("i.3")), song(librarySong("i.2"), trustedArt)};
    // The default ArtworkTrust is written out only because the mode is the parameter after it.
    const auto merged = LibrarySongImport::mergeTracks(known, fetched, ArtworkTrust(),
                                                       LibrarySongImport::FetchedSongs::completingOnly);
    EXPECT_EQ(ids(merged), (std::vector<std::string>{"i.1", "i.2"}));
    // The known songs are completed all the same.
    EXPECT_EQ(merged[1].artworkURL, trustedArt);
}

TEST(LibrarySongMergeTest, FetchedSongsCompleteTheIdentityOfKnownOnes) {
    Track fetched = song(librarySong("i.1"));
    // Written in small letters to show that the merge stores the ISRC in capitals.
    fetched.isrc = "usrc17607839";
    fetched.catalogID = catalogSong("100");
    const auto merged = LibrarySongImport::mergeTracks({song(librarySong("i.1"))}, {fetched});
    EXPECT_EQ(merged.at(0).isrc, "USRC17607839");
    EXPECT_EQ(merged.at(0).catalogID, catalogSong("100"));
}

TEST(LibrarySongMergeTest, AKnownSongKeepsTrustedArtworkOfItsOwnElseTakesTheFirstTrustedFetchedOne) {
    struct Row {
        const char* name;
        std::optional<URL> known;
        std::vector<std::optional<URL>> fetched;
        std::optional<URL> expected;
    };
    // The first five rows settle which cover wins: a foreign one never fills a gap, and of several
    // accepted ones the first fetched counts, so nullopt, foreign, other, trusted gives the other
    // one. The last three settle what is accepted: a port of 8443 is not, capitals in scheme and
    // host are and stay as written, and evilmzstatic.com only ends in the same letters without
    // being a subdomain.
    const Row rows[] = {
        {"own trusted artwork stays", trustedArt, {otherTrustedArt}, trustedArt},
        {"foreign artwork gives way", foreignArt, {trustedArt}, trustedArt},
        {"foreign artwork stays without a trusted one", foreignArt, {foreignArt}, foreignArt},
        {"missing artwork is filled", std::nullopt, {std::nullopt, foreignArt, otherTrustedArt, trustedArt},
         otherTrustedArt},
        {"missing artwork stays missing", std::nullopt, {foreignArt}, std::nullopt},
        {"artwork on port 8443 is not trusted", foreignArt, {URL::make("https://is1.mzstatic.com:8443/a.jpg")},
         foreignArt},
        {"capitals are trusted", foreignArt, {URL::make("HTTPS://IS1.MZSTATIC.COM/a.jpg")},
         URL::make("HTTPS://IS1.MZSTATIC.COM/a.jpg")},
        {"a host merely ending in the artwork host is not", foreignArt, {URL::make("https://evilmzstatic.com/a.jpg")},
         foreignArt},
    };
    for (const Row& row : rows) {
        std::vector<Track> fetched;
        // All fetched songs share the identifier i.1, so one known song has up to four covers to
        // choose from, in the order of the row.
        for (const auto& artwork : row.fetched) fetched.push_back(song(librarySong("i.1"), artwork));
        const auto merged = LibrarySongImport::mergeTracks({song(librarySong("i.1"), row.known)}, fetched);
        EXPECT_EQ(merged.at(0).artworkURL, row.expected) << row.name;
    }
}

TEST(LibrarySongMergeTest, CreditsComeOnlyFromTheFirstFetchedLibrarySongOfTheIdentifier) {
    // Two different dates, so that the result shows which side its date came from.
    const Date checked(1000);
    const Date fetchedCheck(2000);
    struct Row {
        const char* name;
        ResourceID id;
        // An absent list and an empty one mean different things: absent leaves the known credits
        // alone, empty replaces them with none.
        std::optional<std::vector<MusicResource>> fetchedCredits;
        std::optional<Date> fetchedDate;
        std::optional<std::vector<MusicResource>> expectedCredits;
        std::optional<Date> expectedDate;
    };
    const std::vector<MusicResource> credits{artistCredit("9")};
    const std::vector<MusicResource> empty;
    const std::vector<MusicResource> ownCredits{artistCredit("1")};
    // When credits come, their date comes with them, even if that means no date: the second row
    // loses the known 1000. When none come, the known credits stay and the date moves from 1000 to
    // 2000 only if the fetched song has one. The last row has the same fetched data as the first
    // but a catalog identifier, and nothing changes.
    const Row rows[] = {
        {"present credits replace with their date", librarySong("i.1"), credits, fetchedCheck, credits, fetchedCheck},
        {"present but empty credits clear the date", librarySong("i.1"), empty, std::nullopt, empty, std::nullopt},
        {"no credits and no date keep the known date", librarySong("i.1"), std::nullopt, std::nullopt, ownCredits,
         checked},
        {"no credits but a date take that date first", librarySong("i.1"), std::nullopt, fetchedCheck, ownCredits,
         fetchedCheck},
        {"a catalog song gets no credits", catalogSong("100"), credits, fetchedCheck, ownCredits, checked},
    };
    for (const Row& row : rows) {
        // Both songs take the row's identifier, so they always match and the kind of identifier
        // alone decides whether credits are taken.
        Track known = song(row.id);
        known.creditedArtists = ownCredits;
        known.libraryArtistCreditsCheckedAt = checked;
        Track fetched = song(row.id);
        fetched.creditedArtists = row.fetchedCredits;
        fetched.libraryArtistCreditsCheckedAt = row.fetchedDate;
        const auto merged = LibrarySongImport::mergeTracks({known}, {fetched});
        EXPECT_EQ(merged.at(0).creditedArtists, row.expectedCredits) << row.name;
        EXPECT_EQ(merged.at(0).libraryArtistCreditsCheckedAt, row.expectedDate) << row.name;
    }

    // A known catalog song without credits of its own does not pick them up either.
    Track bareCatalog = song(catalogSong("100"));
    Track fetchedCatalog = song(catalogSong("100"));
    fetchedCatalog.creditedArtists = credits;
    fetchedCatalog.libraryArtistCreditsCheckedAt = fetchedCheck;
    const auto merged = LibrarySongImport::mergeTracks({bareCatalog}, {fetchedCatalog});
    // Checked apart from the table, where the known song has credits: this rules out that a
    // catalog song is merely protected by already having some.
    EXPECT_EQ(merged.at(0).creditedArtists, std::nullopt);
    EXPECT_EQ(merged.at(0).libraryArtistCreditsCheckedAt, std::nullopt);
}

TEST(LibrarySongMergeTest, OnlyTheFirstOfTwoFetchedSongsWithOneIdentifierCounts) {
    Track first = song(librarySong("i.1"));
    first.creditedArtists = std::vector<MusicResource>{artistCredit("1")};
    Track second = song(librarySong("i.1"));
    second.creditedArtists = std::vector<MusicResource>{artistCredit("2")};
    // The second song's credits are ignored, although a cover would have been looked for in it
    // too.
    EXPECT_EQ(LibrarySongImport::mergeTracks({song(librarySong("i.1"))}, {first, second}).at(0).creditedArtists,
              first.creditedArtists);
    // With nothing known, the first song is added as it is and the second is dropped.
    EXPECT_EQ(LibrarySongImport::mergeTracks({}, {first, second}), std::vector<Track>{first});
}

}  // namespace
}  // namespace library_song_merge_test
}  // namespace lorvane

namespace lorvane {
namespace library_song_merge_test {
namespace {

// An import merges the web songs of known identifiers page by page as they come, and keeps only
// the others for the merge at its end: the known songs end as one merge of every fetched song
// leaves them, whatever the pages.
TEST(LibrarySongMergeTest, CompletingKnownSongsPageByPageEndsAsTheWholeMerge) {
    const Date checked(1000);
    const Date fetchedCheck(2000);
    // i.1 comes twice, i.2 already has an accepted cover, i.3 has credits with a date, and 100 is
    // a catalog song, so each rule of the tests above has a song here.
    std::vector<Track> known{song(librarySong("i.1"), foreignArt), song(librarySong("i.2"), trustedArt),
                             song(librarySong("i.3")), song(librarySong("i.1")), song(catalogSong("100")),
                             song(librarySong("i.5"))};
    known[2].creditedArtists = std::vector<MusicResource>{artistCredit("1")};
    known[2].libraryArtistCreditsCheckedAt = checked;
    // i.9 and i.8 are new and sit between the known ones, so with small pages they have to be
    // collected from different pages and still come out in this order.
    std::vector<Track> fetched{song(librarySong("i.1"), trustedArt), song(librarySong("i.9"), trustedArt),
                               song(librarySong("i.2"), otherTrustedArt), song(librarySong("i.3"), foreignArt),
                               song(catalogSong("100"), trustedArt), song(librarySong("i.8")),
                               song(librarySong("i.5"))};
    fetched[0].isrc = "usrc17607839";
    fetched[0].catalogID = catalogSong("200");
    fetched[3].creditedArtists = std::vector<MusicResource>{artistCredit("9")};
    fetched[3].libraryArtistCreditsCheckedAt = fetchedCheck;
    // Credits on a catalog song, which must be ignored page by page as well.
    fetched[4].creditedArtists = std::vector<MusicResource>{artistCredit("7")};
    // A date without credits, for a known song that has neither.
    fetched[6].libraryArtistCreditsCheckedAt = fetchedCheck;
    // The yardstick for every page size: i.1, i.2, i.3, 100 and i.5, then the new i.9 and i.8.
    const std::vector<Track> whole = LibrarySongImport::mergeTracks(known, fetched);

    // From one song a page to all seven at once; sizes 2 and 3 leave a last page of one song.
    for (const std::size_t pageSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, fetched.size()}) {
        // Each page size starts again from the untouched known songs, since completeKnown changes
        // them in place.
        std::vector<Track> completed = known;
        std::vector<Track> rest;
        for (std::size_t first = 0; first < fetched.size(); first += pageSize) {
            const std::vector<Track> page(fetched.begin() + std::ptrdiff_t(first),
                                          fetched.begin() + std::ptrdiff_t(std::min(first + pageSize, fetched.size())));
            // Runs parallel to page: matches[i] is the known song for page[i], or null when there
            // is none. The pointers stay valid because completed is not resized while they are in
            // use.
            std::vector<Track*> matches(page.size(), nullptr);
            for (std::size_t i = 0; i < page.size(); ++i) {
                for (Track& track : completed) {
                    if (track.id == page[i].id) {
                        matches[i] = &track;
                        // Stops at the first song with the identifier. The second i.1 stays
                        // incomplete, which does no harm because the closing merge folds it away
                        // as the whole merge does.
                        break;
                    }
                }
                // New songs wait here in fetched order; adding them to completed at once would
                // move its items and let later pages match them as known.
                if (matches[i] == nullptr) rest.push_back(page[i]);
            }
            // Null entries are passed along, so the two lists keep the same length and order.
            LibrarySongImport::completeKnown(page, matches);
        }
        // The closing merge folds the known repeats and appends the rest; the songs already
        // completed must come through it unchanged for the lists to be equal.
        EXPECT_EQ(LibrarySongImport::mergeTracks(completed, rest), whole) << pageSize << " songs a page";
    }
}

}  // namespace
}  // namespace library_song_merge_test
}  // namespace lorvane
