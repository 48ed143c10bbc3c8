// The pure rules of the page blocks: load notices and the load-more control, the collection bar's
// width classes and arrangement, the detail actions' enable table and the header's texts.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstdlib>
#include <limits>

#include "Lorvane/pages/CollectionBarArrangement.h"
#include "Lorvane/pages/CollectionBarDensity.h"
#include "Lorvane/pages/DetailActionsState.h"
#include "Lorvane/pages/DetailHeaderState.h"
#include "Lorvane/pages/FirstFitArrangement.h"
#include "Lorvane/pages/LoadMoreState.h"
#include "Lorvane/pages/PageLoadNoticeState.h"
#include "Lorvane/pages/PageLoadTexts.h"
#include "Lorvane/tracks/AlbumCaseOverlay.h"

namespace lorvane {
namespace page_states_test {
namespace {

using Reason = PageLoad::Reason;
using Form = PageLoadNoticeState::Form;

// The cases run through PageLoadNoticeState::of and are compared field by field. The loads about
// an extra read, loadingMore and moreFailed, give form none just as ready does, since
// LoadMoreState below reports them at the load-more control.
TEST(PageLoadNotice, ShowsOneFormPerLoad) {
    const struct {
        PageLoad load;
        Form form;
        const char* text;
        bool busy;
        const char* symbol;
        // No value means the notice offers no retry, which differs from a retry with an empty
        // title. Where there is one, the reason picks its words: noPermission gives "Connect" for
        // keptSaved and failed alike, and offline and unavailable give "Try again".
        std::optional<QString> retry;
    } cases[] = {
        {PageLoad::ready(), Form::none, "", false, "", std::nullopt},
        {PageLoad::loadingMore(), Form::none, "", false, "", std::nullopt},
        {PageLoad::moreFailed(Reason::offline), Form::none, "", false, "", std::nullopt},
        {PageLoad::loading(), Form::line, "Loading music…", true, "", std::nullopt},
        {PageLoad::slow(), Form::line, "Taking longer than usual. Lorvane keeps trying.", true, "", std::nullopt},
        {PageLoad::refreshing(), Form::line, "Updating. What was saved is still here.", true, "", std::nullopt},
        {PageLoad::keptSaved(Reason::offline), Form::line, "Couldn’t update now. You’re seeing the saved version.",
         false, "clock.arrow.circlepath", QStringLiteral("Try again")},
        {PageLoad::keptSaved(Reason::noPermission), Form::line,
         "Couldn’t update now. You’re seeing the saved version.", false, "clock.arrow.circlepath",
         QStringLiteral("Connect")},
        {PageLoad::failed(Reason::noPermission), Form::failure,
         "Allow Lorvane to use Apple Music in system settings to see this page.", false, "lock",
         QStringLiteral("Connect")},
        {PageLoad::failed(Reason::unavailable), Form::failure, "This music isn’t available on Apple Music right now.",
         false, "nosign", QStringLiteral("Try again")},
    };
    for (const auto& c : cases) {
        const auto state = PageLoadNoticeState::of(c.load);
        EXPECT_EQ(state.form, c.form) << c.text;
        // The literals hold characters outside ASCII, such as the ellipsis and the curly
        // apostrophe, so they are decoded as UTF-8 by name.
        EXPECT_EQ(state.text, QString::fromUtf8(c.text));
        EXPECT_EQ(state.busy, c.busy) << c.text;
        EXPECT_EQ(state.symbol, QString::fromUtf8(c.symbol)) << c.text;
        // Both sides are optionals, so a case with std::nullopt passes when the state has no retry
        // and fails on an empty string.
        EXPECT_EQ(state.retryTitle, c.retry) << c.text;
    }
}

// Asks PageLoadTexts directly, without a notice around it. The noPermission and unavailable
// sentences also stand in the notice table above, and the offline one in the load-more test below,
// so a change of wording has to be made in both places.
TEST(PageLoadNotice, EveryReasonHasItsSentenceAndSymbol) {
    const struct {
        Reason::Value reason;
        const char* message;
        const char* symbol;
    } cases[] = {
        {Reason::offline, "You’re offline: check your connection and try again.", "wifi.slash"},
        {Reason::appleMusic, "Apple Music couldn’t answer right now: try again in a moment.", "exclamationmark.icloud"},
        {Reason::noPermission, "Allow Lorvane to use Apple Music in system settings to see this page.", "lock"},
        {Reason::noSubscription, "This part of Apple Music needs a signed-in account with an active subscription.",
         "person.crop.circle.badge.exclamationmark"},
        {Reason::unavailable, "This music isn’t available on Apple Music right now.", "nosign"},
        {Reason::unknown, "Something went wrong loading this page: try again.", "exclamationmark.triangle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageLoadTexts::message(c.reason), QString::fromUtf8(c.message));
        EXPECT_EQ(PageLoadTexts::symbol(c.reason), QString::fromUtf8(c.symbol));
    }
    // The reason decides the title even when it comes from a failed extra read.
    EXPECT_EQ(PageLoadTexts::retryTitle(PageLoad::moreFailed(Reason::noPermission)), "Connect");
    // A load without a failure still gets a title here, while the notice for loading() carries
    // none. Whether a retry is offered is therefore settled in PageLoadNoticeState::of, and this
    // function settles just the words.
    EXPECT_EQ(PageLoadTexts::retryTitle(PageLoad::loading()), "Try again");
}

// LoadMoreState::of takes the load, the title to show when idle and, optionally, what the list is
// about. The three parts go through a failed, a running and an idle extra read.
TEST(LoadMoreControl, TitleMessageAndBusyFollowTheExtraRead) {
    const auto failed = LoadMoreState::of(PageLoad::moreFailed(Reason::offline), "Load more", QStringLiteral("Albums"));
    EXPECT_EQ(failed.message, QString::fromUtf8("You’re offline: check your connection and try again."));
    EXPECT_EQ(failed.title, "Try again");
    EXPECT_TRUE(failed.enabled);
    // The accessible name joins the title now shown with the subject, so after a failure it reads
    // "Try again: Albums" and not "Load more: Albums".
    EXPECT_EQ(failed.accessibleName, "Try again: Albums");

    const auto busy = LoadMoreState::of(PageLoad::loadingMore(), "Load more", std::nullopt);
    EXPECT_TRUE(busy.busy);
    // The control keeps its idle title while the extra read runs and is disabled, so a press
    // cannot ask for the same read again.
    EXPECT_FALSE(busy.enabled);
    EXPECT_EQ(busy.title, "Load more");
    // The message is an optional, and this checks that there is none rather than that it is empty.
    EXPECT_FALSE(busy.message);

    // keptSaved is an outcome of the page's own load. Its reason belongs to the notice, so the
    // control stays idle and enabled, with no message.
    const auto idle = LoadMoreState::of(PageLoad::keptSaved(Reason::unknown), "Load more", std::nullopt);
    // The whole state is compared, and without a subject the accessible name is the bare title.
    EXPECT_EQ(idle, (LoadMoreState{.message = std::nullopt, .title = "Load more", .busy = false, .enabled = true,
                                   .accessibleName = "Load more"}));
}

// Both limits belong to the wider class: 900 is still regular and 899.5 compact, 700 is still
// compact and 699 narrow. A width of 0 is narrow.
TEST(CollectionBarDensity, WidthClassesAndTheShortFilterForm) {
    using D = CollectionBarDensity;
    const struct {
        double width;
        D density;
    } classes[] = {{950, D::regular}, {900, D::regular}, {899.5, D::compact}, {800, D::compact},
                   {700, D::compact}, {699, D::narrow},  {650, D::narrow},    {0, D::narrow}};
    for (const auto& c : classes) EXPECT_EQ(CollectionBarDensities::forWidth(c.width), c.density) << c.width;

    // Infinity stands for a width without a bound, and the filter takes its full form there.
    const double inf = std::numeric_limits<double>::infinity();
    // A shared class outranks the filter's own width: regular keeps the full form at 100 and
    // narrow forces the short one at 900. The own width counts just when there is no shared class,
    // with 500 as the first width for the full form.
    const struct {
        std::optional<D> shared;
        double own;
        bool isShort;
    } forms[] = {{std::nullopt, 499, true},  {std::nullopt, 500, false}, {std::nullopt, inf, false},
                 {D::compact, 300, false},   {D::regular, 100, false},   {D::narrow, 900, true}};
    for (const auto& c : forms) EXPECT_EQ(CollectionBarDensities::filterIsShort(c.shared, c.own), c.isShort) << c.own;

    // Without a shared class a label behaves as in the regular one and shows its title; compact
    // and narrow drop it.
    EXPECT_TRUE(CollectionBarDensities::labelShowsTitle(std::nullopt));
    EXPECT_TRUE(CollectionBarDensities::labelShowsTitle(D::regular));
    EXPECT_FALSE(CollectionBarDensities::labelShowsTitle(D::compact));
    EXPECT_FALSE(CollectionBarDensities::labelShowsTitle(D::narrow));
}

// decide takes the width on offer, the size of the actions, then the least and the natural width
// of the filters. The least width decides whether one row fits, and the natural one matters when
// no width is given.
TEST(CollectionBarArrangement, OneRowWhenBothFitElseFiltersBelowWithTheWholeWidth) {
    const QSizeF actions(300, 32);
    const QSizeF filters(400, 32);
    // 16 + 300 + 280 fits 950: one row, the filters offered what the actions leave.
    const auto wide = CollectionBarArrangement::decide(950, actions, 280, 600);
    EXPECT_TRUE(wide.inlineRow);
    // The offer is 634, and the checks below pass a filters size of that width back in. decide
    // itself never gets a filters height, so size and filtersRect have to be told it.
    EXPECT_DOUBLE_EQ(wide.filtersOffer, 950 - 300 - 16);
    EXPECT_EQ(wide.size(actions, QSizeF(634, 32)), QSizeF(950, 32));
    // The place is counted from the bounds' own corner: 10 + 300 + 16 = 326 across, and the
    // bounds' top of 20 down.
    EXPECT_EQ(wide.filtersRect(QRectF(10, 20, 950, 32), actions, QSizeF(634, 32)).topLeft(), QPointF(326, 20));

    // 16 + 300 + 280 exceeds 500: two rows, 16 apart, both at the left edge.
    const auto narrow = CollectionBarArrangement::decide(500, actions, 280, 600);
    EXPECT_FALSE(narrow.inlineRow);
    EXPECT_DOUBLE_EQ(narrow.filtersOffer, 500);
    // The height is the two rows and the gap, 32 + 16 + 40 = 88, which is the height of the bounds
    // used in the next two checks.
    EXPECT_EQ(narrow.size(actions, QSizeF(500, 40)), QSizeF(500, 32 + 16 + 40));
    // The filters start under the actions' 32 and the gap of 16, so at 48.
    EXPECT_EQ(narrow.filtersRect(QRectF(0, 0, 500, 88), actions, QSizeF(500, 40)).topLeft(), QPointF(0, 48));
    EXPECT_EQ(narrow.actionsRect(QRectF(0, 0, 500, 88), actions, QSizeF(500, 40)).topLeft(), QPointF(0, 0));

    // Never narrower than the widest piece; no width asks for the natural one.
    EXPECT_DOUBLE_EQ(CollectionBarArrangement::decide(120, actions, 280, 600).width, 300);
    // A negative offer counts as too little room and falls back to the wider piece, here the
    // actions' 100. It does not ask for the natural width, which would be 16 + 100 + 60 = 176.
    EXPECT_DOUBLE_EQ(CollectionBarArrangement::decide(-5, QSizeF(100, 30), 50, 60).width, 100);
    EXPECT_DOUBLE_EQ(CollectionBarArrangement::decide(std::nullopt, actions, 280, 600).width, 16 + 300 + 600);
    // An infinite offer is answered like no offer: 16 + 300 + 600 = 916. Passing infinity through
    // would give a bar without a finite width.
    EXPECT_DOUBLE_EQ(
        CollectionBarArrangement::decide(std::numeric_limits<double>::infinity(), actions, 280, 600).width, 916);

    // One row centres the shorter piece on the taller.
    const auto centred = CollectionBarArrangement::decide(950, QSizeF(300, 40), 280, 600);
    // The filters are 30 high in a row of 40, which leaves (40 - 30) / 2 = 5 above them.
    EXPECT_EQ(centred.filtersRect(QRectF(0, 0, 950, 40), QSizeF(300, 40), QSizeF(634, 30)).top(), 5);
}

// decide picks a row or a column from the natural sizes, then place and height work from that
// choice. A row is taken when the widths and the gaps between them are no more than the width on
// offer.
TEST(FirstFitArrangement, ARowWhileTheNaturalWidthsFitElseAColumnAtTheLeadingEdge) {
    using Spacing = FirstFitArrangement::Spacing;
    // The across gap separates neighbours in a row and the down gap separates pieces in a column,
    // so the two links may touch side by side yet stand 8 apart when stacked.
    const Spacing links{.across = 0, .down = 8};
    const Spacing actions{.across = 16, .down = 16};
    const std::vector<QSize> twoNames{{120, 20}, {60, 20}};
    const std::vector<QSize> fourButtons{{80, 32}, {100, 32}, {90, 32}, {70, 32}};
    const struct {
        const char* name;
        std::vector<QSize> sizes;
        Spacing spacing;
        int width;
        // The limit is inclusive: 120 + 60 fits 180 but not 179. For the buttons, 340 of width and
        // three gaps of 16 make 388, and 387 is too little. A single piece stays a row even at 400
        // in 100, as a column would not help it, and an empty list is a row too.
        bool inRow;
    } cases[] = {
        {"two names exactly fit", twoNames, links, 180, true},
        {"a point short", twoNames, links, 179, false},
        {"four buttons and three gaps fit", fourButtons, actions, 80 + 100 + 90 + 70 + 3 * 16, true},
        {"the gaps count", fourButtons, actions, 80 + 100 + 90 + 70 + 3 * 16 - 1, false},
        {"one piece wider than the width stays one row", {{400, 20}}, links, 100, true},
        {"nothing", {}, links, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstFitArrangement::decide(c.sizes, c.spacing, c.width).inRow, c.inRow) << c.name;
    }

    // A row keeps the natural sizes side by side, centred on the tallest.
    const std::vector<QSize> mixed{{80, 32}, {60, 20}};
    // The choice is set by hand, so place and height are tested apart from decide. The empty list
    // passed to them is the heights for a column, which a row does not need.
    const FirstFitArrangement row{.inRow = true};
    // The second piece starts at 10 + 80 + 16 = 106, and its 20 centred on 32 puts it at 5 + 6 =
    // 11.
    EXPECT_EQ(row.place(QRect(10, 5, 300, 32), mixed, {}, actions),
              (std::vector<QRect>{QRect(10, 5, 80, 32), QRect(106, 11, 60, 20)}));
    EXPECT_EQ(row.height(mixed, {}, actions), 32);

    // A column stacks them at the leading edge, each no wider than the whole width, at the height
    // it takes at that width: the second name wraps onto two lines.
    const FirstFitArrangement column{.inRow = false};
    const std::vector<QSize> names{{120, 20}, {300, 20}};
    // The heights 20 and 40 are given by the caller. The first name keeps its own 120, the second
    // is cut from 300 to 200, and it starts at 20 + 8 = 28.
    EXPECT_EQ(column.place(QRect(0, 0, 200, 60), names, {20, 40}, links),
              (std::vector<QRect>{QRect(0, 0, 120, 20), QRect(0, 28, 200, 40)}));
    // The height comes from the pieces, 68 in all, and not from the 60 of the bounds given to
    // place above.
    EXPECT_EQ(column.height(names, {20, 40}, links), 20 + 8 + 40);
}

// Each case changes the ready album in one or a few inputs, so a failure points at the input
// behind it. The lambdas work on a copy and leave the baseline as it is for the next case.
TEST(DetailActions, EnableTable) {
    using In = DetailActionsState::Inputs;
    const In ready{.kind = ResourceKind::album, .canPlay = true, .load = PageLoad::ready(), .isPreparing = false,
                   .hasShownSongs = true, .hasStation = true, .isPinned = false};
    const struct {
        const char* name;
        In in;
        // Play needs canPlay, no preparation under way, a load that left something to show (ready,
        // kept or more failed) and, except on a station page, a shown song. Shuffle ignores the
        // load but needs the songs. The station button needs just canPlay and no preparation.
        // Shown and enabled are separate: with no station the button is hidden but still counts as
        // enabled.
        bool play, shuffleShown, shuffle, stationShown, station;
    } cases[] = {
        {"ready album", ready, true, true, true, true, true},
        {"cannot play", [&] { In i = ready; i.canPlay = false; return i; }(), false, true, false, true, false},
        {"loading", [&] { In i = ready; i.load = PageLoad::loading(); return i; }(), false, true, true, true, true},
        {"slow", [&] { In i = ready; i.load = PageLoad::slow(); return i; }(), false, true, true, true, true},
        {"failed", [&] { In i = ready; i.load = PageLoad::failed(Reason::offline); return i; }(), false, true, true,
         true, true},
        {"kept", [&] { In i = ready; i.load = PageLoad::keptSaved(Reason::offline); return i; }(), true, true, true,
         true, true},
        {"more failed", [&] { In i = ready; i.load = PageLoad::moreFailed(Reason::offline); return i; }(), true, true,
         true, true, true},
        {"preparing", [&] { In i = ready; i.isPreparing = true; return i; }(), false, true, false, true, false},
        // The filter hides every song: nothing to play or shuffle.
        {"filtered empty", [&] { In i = ready; i.hasShownSongs = false; return i; }(), false, true, false, true, true},
        {"no station", [&] { In i = ready; i.hasStation = false; return i; }(), true, true, true, false, true},
        {"station page", [&] { In i = ready; i.kind = ResourceKind::station; i.hasShownSongs = false; return i; }(),
         true, false, false, true, true},
        {"station loading",
         [&] { In i = ready; i.kind = ResourceKind::station; i.hasShownSongs = false; i.load = PageLoad::loading();
               return i; }(),
         false, false, false, true, true},
    };
    for (const auto& c : cases) {
        const auto state = DetailActionsState::of(c.in);
        // Play stays in its place in all these cases and is merely disabled, while shuffle
        // disappears on a station page and the station button without a station.
        EXPECT_TRUE(state.play.shown) << c.name;
        EXPECT_EQ(state.play.enabled, c.play) << c.name;
        EXPECT_EQ(state.shuffle.shown, c.shuffleShown) << c.name;
        EXPECT_EQ(state.shuffle.enabled, c.shuffle) << c.name;
        EXPECT_EQ(state.station.shown, c.stationShown) << c.name;
        EXPECT_EQ(state.station.enabled, c.station) << c.name;
        // Pinning depends on neither playback nor the load, so it stays enabled even in the failed
        // and preparing cases.
        EXPECT_TRUE(state.pin.enabled) << c.name;
    }
    EXPECT_EQ(DetailActionsState::of(ready).pinTitle, "Pin");
    EXPECT_EQ(DetailActionsState::of(ready).pinSymbol, "pin");
    // Title and symbol name what a press will do or show for the present state, so both have to
    // change together with isPinned.
    In pinned = ready;
    pinned.isPinned = true;
    EXPECT_EQ(DetailActionsState::of(pinned).pinTitle, "Unpin");
    EXPECT_EQ(DetailActionsState::of(pinned).pinSymbol, "pin.fill");
}

// Sets TZ for one test and puts it back.
class ZoneScope {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid afterwards. tzset then makes the C library read the new zone.
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // The environment belongs to the whole process, so a zone left behind would reach the tests
    // that run later.
    ~ZoneScope() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // TZ was not set before, and setting it to an empty string would not be the same as
            // having none.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // No value means that TZ was not set when the scope began.
    std::optional<std::string> saved_;
};

// Midnight UTC on January 1, 2020 is still 16:00 on December 31, 2019 in Los Angeles. Reading the
// date in local time would give the wrong day and year, and the zone set here makes that show on a
// machine in any zone.
TEST(DetailHeader, ReleaseYearAndDayAreReadInUTC) {
    // The scope needs a name: an unnamed temporary would put the old zone back at the end of this
    // statement.
    ZoneScope zone("America/Los_Angeles");
    const Date newYear = Date::fromTimeIntervalSince1970(1577836800);  // 2020-01-01T00:00:00Z
    EXPECT_EQ(DetailHeaderState::releaseDay(newYear), QDate(2020, 1, 1));
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "A"};
    const CatalogDetail detail{.resource = album, .trackCount = 12, .releaseDate = newYear};
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The year comes first, ahead of the 12 songs. value(0) gives an empty string for an empty
    // list, so a missing fact fails the comparison instead of stopping the run.
    EXPECT_EQ(DetailHeaderState::of(album, detail, english).facts.value(0), "2020");
    EXPECT_EQ(DetailHeaderState::releaseDateText(newYear, english), "Jan 1, 2020");
}

// A fact that is not known is left out of the list, not kept as an empty entry.
TEST(DetailHeader, FactsLeaveNoGapAndArtistsShowNoLength) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    auto track = [](double seconds) {
        return Track(Track::Parts{.id = ResourceID{"t"}, .title = "T", .duration = seconds});
    };
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "A"};
    const MusicResource artist{.id = ResourceID{"r1", ResourceKind::artist}, .title = "R"};
    // The two lengths add up to 4500 seconds, shown as 75:00, so minutes run past 59 without
    // turning into hours. There is no release date, and the song count moves up to first place.
    const CatalogDetail long_{.resource = album, .tracks = {track(2700), track(1800)}, .trackCount = 2,
                              .genres = {"Jazz", "Soul"}};
    EXPECT_EQ(DetailHeaderState::of(album, long_, english).facts, QStringList({"2 songs", "75:00"}));
    EXPECT_EQ(DetailHeaderState::of(album, long_, english).genres, QString::fromUtf8("Jazz · Soul"));
    // The detail is the same one and its own resource is an album. The kind that drops the length
    // is that of the resource passed first.
    EXPECT_EQ(DetailHeaderState::of(artist, long_, english).facts, QStringList({"2 songs"}));
    // With neither a track count nor tracks there is no fact at all, and no "0 songs" either. The
    // genres are filled on their own.
    const CatalogDetail bare{.resource = album, .genres = {"Pop"}};
    EXPECT_TRUE(DetailHeaderState::of(album, bare, english).facts.isEmpty());
    EXPECT_EQ(DetailHeaderState::of(album, bare, english).genres, "Pop");
    EXPECT_TRUE(DetailHeaderState::of(album, std::nullopt, english).facts.isEmpty());

    const struct {
        ResourceKind kind;
        const char* label;
    } labels[] = {{ResourceKind::song, "SONGS"},        {ResourceKind::album, "ALBUM"},
                  {ResourceKind::artist, "ARTIST"},     {ResourceKind::playlist, "PLAYLIST"},
                  {ResourceKind::station, "STATION"}};
    for (const auto& c : labels) {
        // The label comes from the kind in the resource's id, so it is there before a detail has
        // arrived.
        EXPECT_EQ(DetailHeaderState::of(MusicResource{.id = ResourceID{"x", c.kind}}, std::nullopt, english).kindLabel,
                  c.label);
    }
}

// The strip is 9 / 156 of the cover's width and is not rounded: half the cover, 78, gives 4.5, and
// 32 gives about 1.85.
TEST(AlbumCaseOverlay, TheEdgeStripIsNinePointsOnA156PointCoverAndScales) {
    EXPECT_DOUBLE_EQ(AlbumCaseOverlay::stripWidth(156), 9);
    EXPECT_DOUBLE_EQ(AlbumCaseOverlay::stripWidth(78), 4.5);
    EXPECT_DOUBLE_EQ(AlbumCaseOverlay::stripWidth(32), 32 * 9.0 / 156);
}

}  // namespace
}  // namespace page_states_test
}  // namespace lorvane
