// The import screens: the card's seven faces and their texts, the stage list's counts and
// accessibility values, the bar's line with grouped counts, the elapsed time on its 2-second
// grid, the totals row's arrangements and the spoken announcements.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>

#include "support/WidgetRender.h"

#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/ImportProgressLists.h"
#include "TamselUI/TextStyle.h"
#include "Lorvane/pages/ImportRunPieces.h"
#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/ImportStageAnnouncer.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"

namespace lorvane {
namespace import_screens_test {
namespace {

using Stage = LibraryImportStage;

// Each run gets the same date, so nothing here depends on the real time. A stage missing from
// counts has no count at all, which isn't the same as a count of 0.
LibraryImportRun runAt(Stage stage, std::map<Stage, std::int64_t> counts = {},
                       std::optional<std::int64_t> total = std::nullopt) {
    LibraryImportRun run(Date(1000));
    run.stage = stage;
    run.counts = std::move(counts);
    run.identifyingTotal = total;
    return run;
}

TEST(ImportCardFaces, EachFaceHasItsOwnTexts) {
    // This takes the cause first and the kept flag second, the reverse of the factory it calls.
    const auto failed = [](LibraryImportFailureCause cause, bool keeps) {
        return LibraryImportStatus::failed(keeps, cause);
    };
    const struct {
        LibraryImportCard card;
        // Card and status are passed separately and may disagree. The running card over an idle
        // status has no run to take a stage from and gets the texts of the songs stage.
        LibraryImportStatus status;
        // An empty primary means that the face has no main action, as with running and
        // emptyResult. For a failed card the cause picks the first sentence of the body and the
        // kept flag the second: true turns "Nothing was saved" into "Your previous library stays
        // as it was".
        QString kicker, title, body, primary;
    } cases[] = {
        {LibraryImportCard::firstAccess, LibraryImportStatus::idle(), "Let’s go", "Bring your library into Lorvane",
         "Import your songs, albums, artists and playlists from Apple Music to find them here. It’s optional: Lorvane "
         "works without importing.",
         "Import library"},
        {LibraryImportCard::running, LibraryImportStatus::running(runAt(Stage::songs)), "Bringing in your songs",
         "Importing your library", "Large libraries can take 10 minutes or more. You can keep using Lorvane.", ""},
        {LibraryImportCard::running, LibraryImportStatus::running(runAt(Stage::identifyingArtists)),
         "Songs done, moving on", "Importing your library",
         "Songs are done. Now the artists: large libraries take longer here, and the number keeps climbing.", ""},
        {LibraryImportCard::running, LibraryImportStatus::idle(), "Bringing in your songs", "Importing your library",
         "Large libraries can take 10 minutes or more. You can keep using Lorvane.", ""},
        {LibraryImportCard::interrupted, LibraryImportStatus::interrupted(), "That’s fine, just start again",
         "Import stopped",
         "Nothing was saved and your Apple Music didn’t change. Start again whenever you like.", "Import again"},
        {LibraryImportCard::closedWhileImporting, LibraryImportStatus::closedWhileImporting(), "No problem",
         "Lorvane closed during the import",
         "So nothing was saved, and your Apple Music didn’t change. Import again?", "Import again"},
        {LibraryImportCard::failed, failed(LibraryImportFailureCause::appleRequest, false), "Not this time",
         "Could not import",
         "Apple Music did not accept Lorvane’s request to read your library. Nothing was saved and your Apple Music "
         "didn’t change. Try again in a moment.",
         "Try again"},
        {LibraryImportCard::failed, failed(LibraryImportFailureCause::appleRequest, true), "Not this time",
         "Could not import",
         "Apple Music did not accept Lorvane’s request to read your library. Your previous library stays as it was "
         "and your Apple Music didn’t change. Try again in a moment.",
         "Try again"},
        {LibraryImportCard::failed, failed(LibraryImportFailureCause::unknown, false), "Not this time",
         "Could not import",
         "The import was interrupted before it finished. Nothing was saved and your Apple Music didn’t change. Try "
         "again in a moment.",
         "Try again"},
        {LibraryImportCard::failed, failed(LibraryImportFailureCause::unknown, true), "Not this time",
         "Could not import",
         "The import was interrupted before it finished. Your previous library stays as it was and your Apple Music "
         "didn’t change. Try again in a moment.",
         "Try again"},
        {LibraryImportCard::emptyResult, LibraryImportStatus::completed({}), "A blank page", "Your library is empty",
         "The import finished, but your Apple Music library has no songs. Search for a song or explore the catalog; "
         "whatever you add to your account comes in with the next import.",
         ""},
        {LibraryImportCard::completed, LibraryImportStatus::completed(LibraryImportTotals(1, 2, 3, 4)), "Finished",
         "All set! Your library is here", "Your library’s information is now in Lorvane. No audio was downloaded.",
         "Open library"},
    };
    for (const auto& c : cases) {
        const ImportTexts::Face face = ImportTexts::face(c.card, c.status);
        EXPECT_EQ(face.kicker, c.kicker) << int(c.card);
        EXPECT_EQ(face.title, c.title) << int(c.card);
        EXPECT_EQ(face.body, c.body) << int(c.card);
        EXPECT_EQ(face.primary, c.primary) << int(c.card);
        // With false the label of each remaining face turns into the one that asks to connect.
        // Faces without a primary text have no label to replace, and completed is left out because
        // its action opens the library and starts no import.
        if (!c.primary.isEmpty() && c.card != LibraryImportCard::completed) {
            EXPECT_EQ(ImportTexts::primaryLabel(face, false), QStringLiteral("Connect Apple Music"));
        }
    }
}

TEST(ImportStageList, CountsValuesAndStatesFollowTheRun) {
    // With the run at identifyingArtists, songs is done and albums still waits, so one run covers
    // all three states. The total of 200 applies to identifyingArtists: songs shows its 12,345
    // alone.
    const LibraryImportRun identifying =
        runAt(Stage::identifyingArtists, {{Stage::songs, 12345}, {Stage::identifyingArtists, 50}}, 200);
    EXPECT_EQ(ImportTexts::countText(identifying, Stage::identifyingArtists), QStringLiteral("50 of 200"));
    EXPECT_EQ(ImportTexts::countText(identifying, Stage::songs), QStringLiteral("12,345"));
    EXPECT_EQ(ImportTexts::accessibilityValue(identifying, Stage::songs), QStringLiteral("Step done, 12,345"));
    EXPECT_EQ(ImportTexts::accessibilityValue(identifying, Stage::identifyingArtists),
              QStringLiteral("Step in progress, 50 of 200"));
    EXPECT_EQ(ImportTexts::accessibilityValue(identifying, Stage::albums), QStringLiteral("Waiting"));
    const LibraryImportRun fresh = runAt(Stage::songs);
    EXPECT_EQ(ImportTexts::countText(fresh, Stage::songs), std::nullopt);
    EXPECT_EQ(ImportTexts::accessibilityValue(fresh, Stage::songs), QStringLiteral("Step in progress"));
    // Without a total, or with a total of 0, the count alone.
    EXPECT_EQ(ImportTexts::countText(runAt(Stage::identifyingArtists, {{Stage::identifyingArtists, 50}}, 0),
                                     Stage::identifyingArtists),
              QStringLiteral("50"));

    ImportStepList list;
    list.setRun(identifying);
    EXPECT_EQ(list.row(Stage::songs)->status(), LibraryImportStageStatus::done);
    EXPECT_EQ(list.row(Stage::identifyingArtists)->progress(), 0.25);
    EXPECT_EQ(list.row(Stage::albums)->countLabel()->text(), QStringLiteral("Waiting"));
    EXPECT_EQ(list.row(Stage::songs)->accessibleDescription(), QStringLiteral("Step done, 12,345"));
    // More identified than the total: the bar is full, never wider; once done it goes.
    list.setRun(runAt(Stage::identifyingArtists, {{Stage::identifyingArtists, 300}}, 200));
    // 300 of 200 would be 1.5 and is cut to 1.0. The same list takes one run after another, so
    // each setRun must also replace what the previous run left in the rows.
    EXPECT_EQ(list.row(Stage::identifyingArtists)->progress(), 1.0);
    list.setRun(runAt(Stage::albums, {{Stage::identifyingArtists, 50}}, 200));
    EXPECT_EQ(list.row(Stage::identifyingArtists)->progress(), std::nullopt);
    // The bar goes once the stage is done, but the text keeps both numbers: progress depends on
    // the run's current stage, the text on the count and the total.
    EXPECT_EQ(list.row(Stage::identifyingArtists)->countLabel()->text(), QStringLiteral("50 of 200"));
}

// An import sends its arrivals many times a second: each update shows its names at once, in the
// rows already on screen, the newest first.
TEST(ImportArrivals, EachUpdateShowsItsNamesInTheRowsOnScreen) {
    // The number of each arrival is its place in the list and starts at 0 again with each update.
    // "Quiet Road" and "River Waves" both carry 0, so the rows have to follow the text even where
    // the number is unchanged.
    const auto arrivals = [](std::vector<std::string> labels) {
        std::vector<LibraryImportRunArrival> list;
        for (std::size_t i = 0; i < labels.size(); ++i) list.push_back({std::int64_t(i), labels[i]});
        return list;
    };
    const auto shown = [](const ImportArrivalList& list) {
        std::vector<std::string> texts;
        for (const QLabel* row : list.rows()) {
            if (row->isVisible()) texts.push_back(row->text().toStdString());
        }
        return texts;
    };
    ImportArrivalList list;
    // isVisible is true only if the parents are shown too. Without this call each row would count
    // as hidden and the helper above would return nothing.
    list.show();
    list.setArrivals(arrivals({"Quiet Road", "Harbor Avenue"}));
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Quiet Road", "Harbor Avenue"}));
    // The labels are kept to compare by address: the next update must write into these two and not
    // build new ones. Rows left over when fewer names arrive are hidden, which is why the helper
    // skips rows that aren't visible.
    const std::vector<QLabel*> before = list.rows();
    list.setArrivals(arrivals({"River Waves", "Ember Dreams", "Silver Parade"}));
    EXPECT_EQ(shown(list), (std::vector<std::string>{"River Waves", "Ember Dreams", "Silver Parade"}));
    EXPECT_EQ(list.rows()[0], before[0]);
    EXPECT_EQ(list.rows()[1], before[1]);
    list.setArrivals(arrivals({"Signal Hours"}));
    EXPECT_EQ(shown(list), (std::vector<std::string>{"Signal Hours"}));
}

// A run's update after the text grew keeps each count at the grown size, waiting or counted.
TEST(ImportStageList, ACountKeepsTheTypeSizeOfItsRow) {
    // With the run at albums, songs is done and has a count while playlists still waits. The label
    // uses body for the number and callout for the waiting text, so both styles are checked.
    const LibraryImportRun run = runAt(Stage::albums, {{Stage::songs, 12345}});
    const struct {
        Stage stage;
        tamsel::TextStyle style;
    } cases[] = {{Stage::songs, tamsel::TextStyle::body}, {Stage::playlists, tamsel::TextStyle::callout}};
    for (const auto& c : cases) {
        for (const int scale : {1, 3}) {
            ImportStepList list;
            QLabel* title = list.row(c.stage)->titleLabel();
            // Only the title's font is enlarged, before the run arrives. setRun then fills the
            // count label and has to keep to that scale: at 3 the label must be three times its
            // style's size, not back at the default.
            title->setFont(tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, scale));
            list.setRun(run);
            EXPECT_EQ(list.row(c.stage)->countLabel()->font().pixelSize(), tamsel::textStyleSize(c.style) * scale)
                << int(c.stage) << " at " << scale;
        }
    }
}

// A stage row's indicator column, line pitch and bar gap are at the default size; with larger text
// they grow with the row's type, whether the text grew before the run arrived or after.
TEST(ImportStageList, ARowsMetricsGrowWithItsType) {
    const LibraryImportRun run = runAt(Stage::identifyingArtists, {{Stage::identifyingArtists, 50}}, 200);
    for (const bool grownFirst : {true, false}) {
        for (const int scale : {1, 3}) {
            ImportStepList list;
            const auto grow = [&] {
                for (Stage stage : {Stage::songs, Stage::identifyingArtists}) {
                    list.row(stage)->titleLabel()->setFont(tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, scale));
                    // The window's font grows after the labels', as the views inside it hear.
                    list.row(stage)->setFont(tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, scale));
                }
            };
            if (grownFirst) grow();
            list.setRun(run);
            if (!grownFirst) grow();
            for (Stage stage : {Stage::songs, Stage::identifyingArtists}) {
                ImportStepRow* row = list.row(stage);
                EXPECT_EQ(row->layout()->contentsMargins().left(), 24 * scale) << grownFirst << " at " << scale;
                // The height is a lower bound, since the font's own metrics can make a row taller:
                // at least 32 at scale 1 and 96 at scale 3. The indicator column is exact, 24 and
                // 72.
                EXPECT_GE(row->sizeHint().height(), 32 * scale) << grownFirst << " at " << scale;
            }
            EXPECT_EQ(list.row(Stage::identifyingArtists)->contentsMargins().bottom(), 16 * scale)
                << grownFirst << " at " << scale;
        }
    }
}

TEST(ImportBarText, NamesTheStageAndItsGroupedCount) {
    EXPECT_EQ(ImportTexts::barText(std::nullopt), std::nullopt);
    EXPECT_EQ(ImportTexts::barText(runAt(Stage::songs)), QStringLiteral("Importing: Songs"));
    EXPECT_EQ(ImportTexts::barText(runAt(Stage::songs, {{Stage::songs, 2500}})),
              QStringLiteral("Importing: Songs · 2,500"));
    EXPECT_EQ(ImportTexts::barText(runAt(Stage::identifyingArtists)), QStringLiteral("Importing: Identifying artists"));
}

TEST(ImportElapsedTime, ShowsMinutesAndSecondsOnlyAndMovesOnItsTwoSecondGrid) {
    using std::chrono::seconds;
    // Minutes aren't carried into hours, so 4530 seconds is 75 * 60 + 30 and reads 75m 30s.
    // Seconds of 0 are left out after a full minute but kept when there is nothing else to show.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "Running for 0s"},    {45, "Running for 45s"},  {60, "Running for 1m"},
                 {65, "Running for 1m 5s"}, {3600, "Running for 60m"}, {4530, "Running for 75m 30s"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ImportTexts::elapsed(seconds(c.seconds)), QString::fromUtf8(c.text)) << c.seconds;
    }

    // Two clocks are at work: the wall clock gives the time that is shown, the manual clock paces
    // the updates, and the executor runs them. A step has to move both clocks and then run the
    // executor.
    async::ManualExecutor executor;
    async::ManualClock clock;
    ManualWallClock wall(Date(1000));
    ImportElapsed elapsed(Date(1000), wall, PageClock{clock, executor});
    elapsed.show();
    executor.runUntilIdle();
    EXPECT_EQ(elapsed.label()->text(), QStringLiteral("Running for 0s"));
    const auto step = [&](double secondsForward) {
        // The wall clock moves first so that an update set off by the other clock already reads
        // the new time. The cast to nanoseconds is needed because steps can be fractions of a
        // second, such as 1.5.
        wall.advance(secondsForward);
        clock.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(secondsForward)));
        executor.runUntilIdle();
    };
    step(1.5);
    EXPECT_EQ(elapsed.label()->text(), QStringLiteral("Running for 0s"));
    step(0.5);
    EXPECT_EQ(elapsed.label()->text(), QStringLiteral("Running for 2s"));
    // 2 + 43 is 45 seconds, which the grid takes down to 44. In the same way 1.5 stayed at 0 until
    // the next half second reached 2.
    step(43);
    EXPECT_EQ(elapsed.label()->text(), QStringLiteral("Running for 44s"));
    // A wall clock set before the start shows no negative time.
    ImportElapsed early(Date(2000), wall, PageClock{clock, executor});
    // The wall clock stands at 1045 by now, 955 seconds before this start. The label is already
    // set on construction, with neither show nor a run of the executor.
    EXPECT_EQ(early.label()->text(), QStringLiteral("Running for 0s"));
}

TEST(ImportTotals, ReadInOrderWithGroupingAndStackWhenTheyDoNotFit) {
    ImportTotalsRow totals(LibraryImportTotals(12438, 1, 3871, 86));
    // Qt sends the resize event at once to a widget that is shown; for a hidden one it waits until
    // show. The checks right after each resize need the new arrangement straight away.
    totals.show();
    ASSERT_EQ(totals.items().size(), 4u);
    EXPECT_EQ(totals.items()[0]->accessibleName(), QStringLiteral("12,438 Songs"));
    EXPECT_EQ(totals.items()[1]->accessibleName(), QStringLiteral("1 Album"));
    totals.resize(1000, 40);
    EXPECT_FALSE(totals.isStacked());
    totals.resize(120, 200);
    EXPECT_TRUE(totals.isStacked());
    EXPECT_LT(totals.items()[0]->y(), totals.items()[3]->y());
}

// Keeps the texts in the order they were spoken, so a test can compare the whole sequence and also
// see that nothing was said.
class RecordedAnnouncer final : public Announcer {
public:
    void announce(const QString& text) override { spoken.push_back(text.toStdString()); }
    std::vector<std::string> spoken;
};

TEST(ImportAnnouncements, SpeakEachNewStageAndTheOutcomeButNeverTheFirstValue) {
    RecordedAnnouncer announcer;
    // A run already going when the window first shows is not spoken until its stage moves.
    ImportStageAnnouncer going(announcer, LibraryImportStatus::running(runAt(Stage::albums)));
    going.observe(LibraryImportStatus::running(runAt(Stage::albums, {{Stage::albums, 3}})));
    EXPECT_TRUE(announcer.spoken.empty());

    // This one starts from idle, so the first running status is already a move and songs is
    // spoken. It shares the recorder with the one above, which works because that one has said
    // nothing.
    ImportStageAnnouncer announcements(announcer, LibraryImportStatus::idle());
    for (Stage stage : {Stage::songs, Stage::identifyingArtists, Stage::albums, Stage::artists, Stage::playlists}) {
        announcements.observe(LibraryImportStatus::running(runAt(stage)));
        // Each stage is seen twice, the second time with a count, yet the expected list has one
        // line for each: a new count alone isn't spoken.
        announcements.observe(LibraryImportStatus::running(runAt(stage, {{stage, 10}})));
    }
    announcements.observe(LibraryImportStatus::completed(LibraryImportTotals(0, 0, 0, 0)));
    EXPECT_EQ(announcer.spoken, (std::vector<std::string>{"Now importing: Songs", "Now importing: Identifying artists",
                                                          "Now importing: Albums", "Now importing: Artists",
                                                          "Now importing: Playlists", "Your library is empty"}));

    const struct {
        LibraryImportStatus from, to;
        // No value means silence. From a running import, idle and closedWhileImporting say
        // nothing, and a failure that comes straight from idle says nothing either, because no run
        // was going.
        std::optional<std::string> spoken;
    } outcomes[] = {
        {LibraryImportStatus::running(runAt(Stage::songs)), LibraryImportStatus::completed(LibraryImportTotals(1, 0, 0, 0)),
         "All set! Your library is here"},
        {LibraryImportStatus::running(runAt(Stage::songs)), LibraryImportStatus::interrupted(), "Import stopped"},
        {LibraryImportStatus::running(runAt(Stage::songs)),
         LibraryImportStatus::failed(true, LibraryImportFailureCause::appleRequest), "Could not import"},
        {LibraryImportStatus::running(runAt(Stage::songs)), LibraryImportStatus::closedWhileImporting(), std::nullopt},
        {LibraryImportStatus::running(runAt(Stage::songs)), LibraryImportStatus::idle(), std::nullopt},
        {LibraryImportStatus::idle(), LibraryImportStatus::failed(false, LibraryImportFailureCause::unknown),
         std::nullopt},
    };
    for (const auto& c : outcomes) {
        RecordedAnnouncer heard;
        ImportStageAnnouncer outcome(heard, c.from);
        outcome.observe(c.to);
        EXPECT_EQ(heard.spoken, c.spoken ? std::vector<std::string>{*c.spoken} : std::vector<std::string>{});
    }
}

TEST(ImportArt, GreyWhenTheImportStoppedAndStillUnderReduceMotion) {
    const QColor accent(0xF4, 0x77, 0x35);
    for (ImportArtState state : {ImportArtState::stopped, ImportArtState::failed, ImportArtState::empty}) {
        EXPECT_EQ(ImportArtView::tone(state, accent), QColor(155, 158, 166));
    }
    for (ImportArtState state : {ImportArtState::invitation, ImportArtState::running, ImportArtState::finished}) {
        EXPECT_EQ(ImportArtView::tone(state, accent), accent);
    }
    for (int i = 0; i < 34; ++i) {
        EXPECT_GE(ImportArtView::barHeight(i), 18);
        EXPECT_LE(ImportArtView::barHeight(i), 92);
    }
    // The last of 34 bars has index 33, so its opacity is 1 - 0.75 * 33 / 34, about 0.272. The
    // tolerance is for floating-point rounding.
    EXPECT_NEAR(ImportArtView::barOpacity(33, 34), 1 - 0.75 * 33 / 34, 1e-9);

    // The window is declared before its two children so that it is destroyed after them. A child
    // that goes first removes itself from its parent; the other way round the window would delete
    // objects that live on the stack.
    QWidget window;
    ImportMiniHero tile(ImportArtState::running, QSize(88, 56), &window);
    ImportMiniHero small(ImportArtState::running, QSize(44, 28), &window);
    EXPECT_EQ(tile.barCount(), 9);
    EXPECT_EQ(small.barCount(), 5);
    window.show();
    EXPECT_TRUE(tile.isMoving());
    tamsel::EnvironmentHost::change(&window, [](tamsel::Environment& values) { values.reduceMotion = true; });
    EXPECT_FALSE(tile.isMoving());
    // Motion has to be allowed again before the last step, otherwise the tile would be still in
    // any case and the stopped state would prove nothing.
    tamsel::EnvironmentHost::change(&window, [](tamsel::Environment& values) { values.reduceMotion = false; });
    EXPECT_TRUE(tile.isMoving());
    tile.setState(ImportArtState::stopped);
    EXPECT_FALSE(tile.isMoving());
}

}  // namespace
}  // namespace import_screens_test
}  // namespace lorvane
