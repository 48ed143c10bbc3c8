// The import run model: folding progress into a run, the status at launch and after, the card
// table and its placement, and the diagnostic texts of failures.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/access/LibraryImportDiagnostics.h"
#include "LorvaneCore/library/LibraryImportPresentation.h"
#include "LorvaneCore/library/LibraryImportStage.h"
#include "LorvaneCore/library/LibraryImportStatus.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {
namespace library_import_run_test {
namespace {

using Stage = LibraryImportStage;

// Flattens the arrivals into "id label" strings in their stored order, so a single comparison
// checks ids, label text and ordering together.
std::vector<std::string> labels(const LibraryImportRun& run) {
    std::vector<std::string> result;
    for (const auto& arrival : run.arrivals) result.push_back(std::to_string(arrival.id) + " " + arrival.label);
    return result;
}

// The detail defaults to none, which keeps an absent detail apart from an empty one such as
// arrival("Bare", "").
LibraryImportArrival arrival(std::string title, std::optional<std::string> detail = std::nullopt) {
    return LibraryImportArrival{std::move(title), std::move(detail)};
}

TEST(LibraryImportRunTest, ANewRunIsAtTheSongsStageWithNothingCounted) {
    const LibraryImportRun run(Date(100));
    EXPECT_EQ(run.stage, Stage::songs);
    EXPECT_EQ(run.stageStatus(Stage::songs), LibraryImportStageStatus::running);
    for (const Stage stage : {Stage::identifyingArtists, Stage::albums, Stage::artists, Stage::playlists}) {
        EXPECT_EQ(run.stageStatus(stage), LibraryImportStageStatus::waiting);
    }
    // Stages that have not begun must still answer with a count of 0, so every stage is asked and
    // not just the current one.
    for (const Stage stage : allCases<Stage>()) EXPECT_EQ(run.count(stage), 0);
    EXPECT_TRUE(run.arrivals.empty());
    EXPECT_EQ(run.identifyingTotal, std::nullopt);
    EXPECT_EQ(run.arrivalSerial, 0);
}

TEST(LibraryImportRunTest, IdentificationReportsKeepTheLargestCountAndTotalAndPutNewArrivalsFirst) {
    LibraryImportRun run(Date(0));
    // The braces hold the stage, its count so far, an optional total and the new arrivals, in that
    // order.
    run.apply({Stage::identifyingArtists, 40, 900, {}});
    // A count of 0 without a total must not undo the earlier 40 of 900, because counts merge by
    // the larger value and an absent total changes nothing. The arrivals take serials 1 and 2 in
    // report order and the later one goes in front, which gives "2 B" before "1 A".
    run.apply({Stage::identifyingArtists, 0, std::nullopt, {arrival("A"), arrival("B")}});
    EXPECT_EQ(run.count(Stage::identifyingArtists), 40);
    EXPECT_EQ(run.identifyingTotal, 900);
    EXPECT_EQ(labels(run), (std::vector<std::string>{"2 B", "1 A"}));
    // No report named the songs stage. It counts as done because the run has moved on to a later
    // stage.
    EXPECT_EQ(run.stageStatus(Stage::songs), LibraryImportStageStatus::done);
    // The total of 800 is below the stored 900, so the larger one stays.
    run.apply({Stage::identifyingArtists, 41, 800, {}});
    EXPECT_EQ(run.identifyingTotal, 900);
    // A total reported for another stage is not an identification total.
    run.apply({Stage::albums, 1, 5000, {}});
    EXPECT_EQ(run.identifyingTotal, 900);
}

TEST(LibraryImportRunTest, AReportAboutAnEarlierStageRaisesItsCountOnly) {
    LibraryImportRun run(Date(0));
    run.apply({Stage::albums, 3, std::nullopt, {arrival("Album", "Artist")}});
    // The run already stands at albums. This late report lifts the songs count from 0 to 1200, but
    // it must not move the stage back, and its arrival is left out of the list.
    run.apply({Stage::songs, 1200, std::nullopt, {arrival("Late song")}});
    EXPECT_EQ(run.count(Stage::songs), 1200);
    EXPECT_EQ(run.stage, Stage::albums);
    // A label joins title and detail with a spaced middle dot. The remaining arrival still has id
    // 1.
    EXPECT_EQ(labels(run), (std::vector<std::string>{"1 Album \u00B7 Artist"}));
}

TEST(LibraryImportRunTest, ArrivalsKeepTheNewestSixWithUniqueLabelsAndFreshIds) {
    LibraryImportRun run(Date(0));
    std::vector<LibraryImportArrival> nine;
    for (int i = 1; i <= 9; ++i) nine.push_back(arrival("Song " + std::to_string(i)));
    // All nine arrivals receive serials 1 to 9 before the list is cut to six, so the oldest three
    // drop out and ids 9 down to 4 remain.
    run.apply({Stage::songs, 9, std::nullopt, nine});
    EXPECT_EQ(labels(run), (std::vector<std::string>{"9 Song 9", "8 Song 8", "7 Song 7", "6 Song 6", "5 Song 5",
                                                     "4 Song 4"}));

    // "Song 5" is already listed as 5, so the old entry goes and it returns as 10. The arrival
    // with an empty label is skipped without using up a serial, and so "Bare" gets 11. Its empty
    // detail adds no separator, while an empty title with detail "x" still gives a label that is
    // not empty and gets 12. That makes eight entries, and the cut to six drops 6 and 4.
    run.apply({Stage::songs, 10, std::nullopt, {arrival("Song 5"), arrival(""), arrival("Bare", ""), arrival("", "x")}});
    EXPECT_EQ(labels(run), (std::vector<std::string>{"12  \u00B7 x", "11 Bare", "10 Song 5", "9 Song 9", "8 Song 8",
                                                     "7 Song 7"}));
    // Nine arrivals plus the three accepted ones make 12. The serial does not fall when entries
    // leave the list, so an id is not handed out twice within a run.
    EXPECT_EQ(run.arrivalSerial, 12);
}

TEST(LibraryImportRunTest, ElapsedTimeIsWholeSecondsAndNeverNegative) {
    const LibraryImportRun run(Date(1000));
    // The fraction is cut off and not rounded: 59.9 seconds count as 59.
    EXPECT_EQ(run.elapsed(Date(1059.9)), std::chrono::seconds(59));
    // The moment asked about lies five seconds before the start, as can happen when the clock is
    // set back, and the result is held at zero.
    EXPECT_EQ(run.elapsed(Date(995)), std::chrono::seconds(0));
}

TEST(LibraryImportStageTest, RawValuesOutsideTheStagesGiveNone) {
    // The valid raw values run from 0 to 4. The checks take both ends and the neighbour just
    // outside each, where a conversion without a range check would yield a stage that does not
    // exist.
    EXPECT_EQ(libraryImportStage(0), Stage::songs);
    EXPECT_EQ(libraryImportStage(4), Stage::playlists);
    EXPECT_EQ(libraryImportStage(5), std::nullopt);
    EXPECT_EQ(libraryImportStage(-1), std::nullopt);
    // Stages compare by their place in the run, which is what lets "earlier" and "later" stage
    // have a meaning.
    EXPECT_LT(Stage::songs, Stage::identifyingArtists);
}

TEST(LibraryImportStatusTest, ProgressChangesOnlyARunningStatusAndLaunchRestoresFromTheStartDate) {
    const auto running = LibraryImportStatus::running(LibraryImportRun(Date(0)));
    const LibraryImportUpdate update{Stage::songs, 10, std::nullopt, {arrival("A")}};
    // The update comes back as a new status. The original keeps its songs count of 0, which is
    // checked below.
    const auto applied = running.applying(update);
    // This has to be an ASSERT, since the next line dereferences the run and a status that is not
    // running has none.
    ASSERT_TRUE(applied.isRunning());
    EXPECT_EQ(applied.run()->count(Stage::songs), 10);
    EXPECT_EQ(running.run()->count(Stage::songs), 0);

    // A progress report that arrives after the import has ended must leave the status equal to
    // what it was and must not bring a run back.
    for (const auto& ended : {LibraryImportStatus::idle(), LibraryImportStatus::interrupted(),
                              LibraryImportStatus::completed({1, 0, 0, 0}),
                              LibraryImportStatus::failed(true, LibraryImportFailureCause::appleRequest)}) {
        EXPECT_EQ(ended.applying(update), ended);
        EXPECT_EQ(ended.run(), std::nullopt);
    }
    // At launch a start date means that an import began and its end was not seen, so it is shown
    // as closed while importing. Without a date there is nothing to restore.
    EXPECT_EQ(LibraryImportStatus::restored(std::nullopt), LibraryImportStatus::idle());
    EXPECT_EQ(LibraryImportStatus::restored(Date(5)), LibraryImportStatus::closedWhileImporting());
    // The flag takes part in equality, so two failures with the same cause still differ.
    EXPECT_NE(LibraryImportStatus::failed(true, LibraryImportFailureCause::unknown),
              LibraryImportStatus::failed(false, LibraryImportFailureCause::unknown));
}

TEST(LibraryImportTotalsTest, CountsSongsAndResourcesByKind) {
    const std::vector<Track> tracks{fixtures::track(fixtures::librarySong("i.1"))};
    // One resource of each kind, plus a station that has no total of its own. The expected totals
    // add up to four, one of them the track, so the station is left out.
    const std::vector<MusicResource> resources{
        fixtures::album("a.1"),
        fixtures::resource(ResourceID{"p.1", ResourceKind::playlist, ResourceOrigin::library}),
        fixtures::resource(ResourceID{"r.1", ResourceKind::artist, ResourceOrigin::library}),
        fixtures::resource(ResourceID{"s.1", ResourceKind::station, ResourceOrigin::catalog}),
    };
    EXPECT_EQ(LibraryImportTotals(tracks, resources), LibraryImportTotals(1, 1, 1, 1));
    EXPECT_TRUE(LibraryImportTotals({}, {}).isEmpty());
}

TEST(LibraryImportPresentationTest, CardTable) {
    using Card = LibraryImportCard;
    struct Row {
        LibraryImportStatus status;
        bool hasImportedLibrary;
        bool welcomeDismissed;
        std::optional<Card> card;
    };
    const auto running = LibraryImportStatus::running(LibraryImportRun(Date(0)));
    // The first access card needs both flags to be false, and the running card disappears once a
    // library has been imported. Failed, interrupted and closed imports show their card even with
    // both flags set. A completed import is split by its totals: four zeros give the empty result,
    // and a single nonzero total is enough for the completed card.
    const Row rows[] = {
        {LibraryImportStatus::idle(), false, false, Card::firstAccess},
        {LibraryImportStatus::idle(), true, false, std::nullopt},
        {LibraryImportStatus::idle(), false, true, std::nullopt},
        {running, false, false, Card::running},
        {running, true, false, std::nullopt},
        {LibraryImportStatus::failed(true, LibraryImportFailureCause::unknown), true, true, Card::failed},
        {LibraryImportStatus::completed({0, 0, 0, 0}), false, false, Card::emptyResult},
        {LibraryImportStatus::completed({0, 0, 0, 1}), true, true, Card::completed},
        {LibraryImportStatus::interrupted(), true, true, Card::interrupted},
        {LibraryImportStatus::closedWhileImporting(), true, true, Card::closedWhileImporting},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(LibraryImportPresentation::card(row.status, row.hasImportedLibrary, row.welcomeDismissed), row.card)
            << "row " << i;
    }
    // The second pair of flags hides the first access card but leaves the failure card showing, so
    // the answer depends on the card as well as on the flags.
    EXPECT_TRUE(LibraryImportPresentation::showsCard(Card::firstAccess, true, false));
    EXPECT_FALSE(LibraryImportPresentation::showsCard(Card::firstAccess, false, true));
    EXPECT_TRUE(LibraryImportPresentation::showsCard(Card::failed, false, true));
    EXPECT_FALSE(LibraryImportPresentation::showsCard(Card::completed, false, false));
}

// The refresh a start runs by itself on an imported library: a finished one leaves no card (the
// library was imported before, so idle shows none) and no status line; what went wrong stays.
TEST(LibraryImportPresentationTest, ALaunchRefreshThatFinishedLeavesNoCardAndNoStatusLine) {
    struct Row {
        LibraryImportStatus refreshed;
        LibraryImportStatus left;
        bool clearsStatusLine;
    };
    const auto failed = LibraryImportStatus::failed(true, LibraryImportFailureCause::appleRequest);
    // Both completed rows end in idle, so the totals play no part here, not even when nothing was
    // found. The other statuses pass through unchanged and keep the status line.
    const Row rows[] = {
        {LibraryImportStatus::completed({138, 9, 4, 4}), LibraryImportStatus::idle(), true},
        {LibraryImportStatus::completed({0, 0, 0, 0}), LibraryImportStatus::idle(), true},
        {failed, failed, false},
        {LibraryImportStatus::interrupted(), LibraryImportStatus::interrupted(), false},
        {LibraryImportStatus::idle(), LibraryImportStatus::idle(), false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto end = LibraryImportPresentation::afterLaunchRefresh(rows[i].refreshed);
        EXPECT_EQ(end.status, rows[i].left) << "row " << i;
        EXPECT_EQ(end.clearsStatusLine, rows[i].clearsStatusLine) << "row " << i;
        // An imported library shows no card for what is left of a finished refresh.
        if (rows[i].clearsStatusLine) {
            // The first flag is true because this refresh runs on an imported library. With false,
            // idle would bring up the first access card.
            EXPECT_EQ(LibraryImportPresentation::card(end.status, true, false), std::nullopt) << "row " << i;
        }
    }
}

std::string decodingDetailOf(const std::string& text) {
    try {
        json::decodeText<CatalogResults>(text);
    } catch (const json::DecodingError& error) {
        return LibraryImportDiagnostics::decodingDetail(error);
    }
    // A text that decodes unexpectedly gives this word and not an empty string, since an empty
    // detail is already the answer for errors that are not decoding errors.
    return "decoded";
}

TEST(LibraryImportDiagnosticsTest, DecodingDetailsAndPhases) {
    EXPECT_EQ(decodingDetailOf(R"({"resources":[],"hasMore":false})"), " decoding=keyNotFound path=tracks");
    // The missing member is hasMore, but the path shows "*" in its place, whereas tracks is
    // written out above. Not every member name reaches the diagnostic text.
    EXPECT_EQ(decodingDetailOf(R"({"tracks":[],"resources":[]})"), " decoding=keyNotFound path=*");
    // List positions appear in brackets as path parts of their own, so the first track's id reads
    // tracks.[0].id.
    EXPECT_EQ(decodingDetailOf(R"({"tracks":[{"id":1}],"resources":[],"hasMore":false})"),
              " decoding=typeMismatch path=tracks.[0].id");
    // The text fails before any member is reached, and "-" stands for the empty path.
    EXPECT_EQ(decodingDetailOf("{"), " decoding=dataCorrupted path=-");
    EXPECT_EQ(LibraryImportDiagnostics::decodingDetail(URLError(URLError::Case::timedOut)), "");

    // A failure before any stage is known still needs a phase name; from then on the phase is the
    // stage's own name.
    EXPECT_EQ(importFailurePhase(std::nullopt), "starting");
    EXPECT_EQ(importFailurePhase(Stage::identifyingArtists), "identifyingArtists");
    EXPECT_EQ(importFailurePhase(Stage::playlists), "playlists");
}

}  // namespace
}  // namespace library_import_run_test
}  // namespace lorvane
