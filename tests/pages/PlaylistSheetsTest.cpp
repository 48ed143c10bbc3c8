// The local playlist page's rules (filter, window, counts, move targets), the playlist name
// sheet's live check and submit, and the song picker's cap, tick order and failed add over a user
// data in memory.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "storage/UserDataTestSupport.h"
#include "support/ScratchFolder.h"
#include "support/WidgetRender.h"
#include "tracks/TrackDoubles.h"

#include "Lorvane/pages/LocalPlaylistPageState.h"
#include "Lorvane/pages/PlaylistNameSheet.h"
#include "Lorvane/screens/PlaylistSongPickerSheet.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/LocalStore.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionSheet.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "TamselUI/ScreenRoom.h"

namespace lorvane {
namespace playlist_sheets_test {
namespace {

// Gives each entry a fresh random id, so entries can be told apart even when their tracks are
// equal. The list is taken by value because its tracks are moved into the entries.
LocalPlaylist playlistOf(std::vector<Track> tracks) {
    std::vector<QueueEntry> entries;
    for (Track& track : tracks) entries.push_back(QueueEntry{UUID::random(), std::move(track)});
    return test::playlist("Mix", std::move(entries));
}

// Sets title, artist and album apart, so a filter case can show which of the three fields matched.
Track credited(const std::string& id, const std::string& title, const std::string& artist, const std::string& album) {
    return Track(Track::Parts{.id = ResourceID{id}, .title = title, .artist = artist, .album = album});
}

// Each search word is planted in one field of one song. "cafe" has to find the accented capitals
// in the first title and pass over the third song, which has the word in its album alone.
TEST(LocalPlaylistPage, FiltersByTitleOrArtistIgnoringCaseAndAccentsButNotByAlbum) {
    const LocalPlaylist playlist = playlistOf({credited("a", "CAFÉ DEL MAR", "x", "y"),
                                               credited("b", "Other", "Beyoncé", "y"),
                                               credited("c", "Other", "x", "cafe album"),
                                               credited("d", "Morning", "x", "y")});
    const struct {
        std::string filter;
        // These are offsets into the playlist's entries, not positions among the rows left over,
        // so a row can still be traced to its entry while a filter is on.
        std::vector<std::size_t> kept;
    } cases[] = {
        {"", {0, 1, 2, 3}},
        {"cafe", {0}},
        {"beyonce", {1}},
        {"album", {}},
        // Used as typed: a space is part of the text.
        {" morning", {}},
        {"morn", {3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalPlaylistPageState::filteredOffsets(playlist, c.filter), c.kept) << c.filter;
    }
}

// The window is the smaller of the entry count and the limit, and load more shows while entries
// lie beyond it. With 51 entries, a limit of 50 shows 50 rows and the control; a limit of 100
// shows all 51 without it.
TEST(LocalPlaylistPage, ShowsFiftyRowsAndLoadMoreFromFiftyOneAndCountsTheWholePlaylist) {
    const struct {
        int entries;
        std::int64_t limit;
        std::size_t window;
        bool loadMore;
    } cases[] = {{0, 50, 0, false}, {50, 50, 50, false}, {51, 50, 50, true}, {51, 100, 51, false}, {2500, 50, 50, true}};
    for (const auto& c : cases) {
        const LocalPlaylist playlist = playlistOf(test::songs(c.entries));
        const std::string filter;
        const auto state = LocalPlaylistPageState::of({.playlist = playlist, .filter = filter, .limit = c.limit,
                                                       .canPlay = true, .isPreparing = false});
        EXPECT_EQ(state.windowCount, c.window) << c.entries;
        EXPECT_EQ(state.showsLoadMore, c.loadMore) << c.entries;
        // The empty state and the song list exclude each other, and play goes with the songs: an
        // empty playlist has nothing to start even though playback is allowed.
        EXPECT_EQ(state.showsEmptyState, c.entries == 0);
        EXPECT_EQ(state.showsSongs, c.entries > 0);
        EXPECT_EQ(state.playEnabled, c.entries > 0);
    }
    const LocalPlaylist large = playlistOf(test::songs(2500));
    const std::string filter = "Song 1";
    const auto state = LocalPlaylistPageState::of({.playlist = large, .filter = filter, .limit = 50});
    // The line counts the 2500 entries and not the filtered ones, with a separator for thousands.
    EXPECT_EQ(state.countLine, QStringLiteral("Local playlist · 2,500 songs"));
    // Makes sure that the filter did drop rows; otherwise the count line above would prove
    // nothing.
    EXPECT_LT(state.filtered.size(), 2500u);
    const LocalPlaylist single = playlistOf(test::songs(1));
    // One entry takes the singular.
    EXPECT_EQ(LocalPlaylistPageState::of({.playlist = single, .filter = {}, .limit = 50}).countLine,
              QStringLiteral("Local playlist · 1 song"));
}

// Takes the playback permission and the player's preparation away one at a time; either one alone
// disables play. The missing entries are covered by the window test above.
TEST(LocalPlaylistPage, PlayAndShuffleWaitForEntriesPlaybackAndAnIdlePlayer) {
    const LocalPlaylist playlist = playlistOf(test::songs(3));
    const std::string filter = "nothing matches";
    const struct {
        bool canPlay, isPreparing, enabled;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        // A filter that hides every row still plays the whole playlist.
        EXPECT_EQ(LocalPlaylistPageState::of({.playlist = playlist, .filter = filter, .limit = 50,
                                              .canPlay = c.canPlay, .isPreparing = c.isPreparing})
                      .playEnabled,
                  c.enabled);
    }
}

// A target has two levels. An empty Target means that the entry cannot move, a Target holding an
// empty id means the end of the list, and a Target holding an id means the place before that
// entry.
TEST(LocalPlaylistPage, MovesAddressTheWholePlaylist) {
    const LocalPlaylist playlist = playlistOf(test::songs(4));
    const auto& e = playlist.entries;
    using Target = LocalPlaylistPageState::MoveTarget;
    EXPECT_EQ(LocalPlaylistPageState::moveUpTarget(playlist, 0), Target());
    // Going up from offset 2 means landing before the entry now at 1.
    EXPECT_EQ(LocalPlaylistPageState::moveUpTarget(playlist, 2), Target(e[1].id));
    // Going down passes one neighbour, so the place is before the entry two further on: of 0, 1, 2
    // the first lands before 2, which gives 1, 0, 2. Naming entry 1 would leave the order as it
    // was.
    EXPECT_EQ(LocalPlaylistPageState::moveDownTarget(playlist, 0), Target(e[2].id));
    // The second-to-last goes to the end; the last cannot move down.
    EXPECT_EQ(LocalPlaylistPageState::moveDownTarget(playlist, 2), Target(std::optional<UUID>()));
    EXPECT_EQ(LocalPlaylistPageState::moveDownTarget(playlist, 3), Target());
    // The one entry is first and last at once, so both directions are refused.
    const LocalPlaylist single = playlistOf(test::songs(1));
    EXPECT_EQ(LocalPlaylistPageState::moveUpTarget(single, 0), Target());
    EXPECT_EQ(LocalPlaylistPageState::moveDownTarget(single, 0), Target());
}

// Opens a name sheet whose save is recorded here and answered with a set value. The save callback
// keeps a pointer to this object, so a run has to stay where it was built.
struct NameSheetRun {
    std::vector<std::string> saved;
    // Read at the time of each save, so a test can turn it to false after the sheet has opened.
    bool answer = true;
    // Declared after the members that its callback uses, so the sheet is destroyed before them.
    std::unique_ptr<PlaylistNameSheet> sheet;

    NameSheetRun(PlaylistNameSheet::Action action, const QString& name) {
        sheet = std::make_unique<PlaylistNameSheet>(
            action, name,
            [this](const std::string& text) {
                saved.push_back(text);
                return answer;
            },
            nullptr);
        sheet->open();
        test::settle();
    }
};

// Checks the rule and the open sheet with the same texts. An empty field is a state of its own:
// the button is disabled as for an invalid name, but no message appears before the user has typed
// something.
TEST(PlaylistNameSheet, ChecksTheNameLiveWithTheMessageOnlyForANonEmptyInvalidText) {
    // One hundred is the greatest valid length, counted after spaces at the ends are dropped: with
    // two spaces on each side the text has 104 characters and is still valid, while a 101st letter
    // makes it invalid.
    const QString hundred(100, QLatin1Char('a'));
    const struct {
        QString text;
        PlaylistNameSheet::Validity validity;
    } cases[] = {
        {QString(), PlaylistNameSheet::Validity::empty},
        {QStringLiteral("   "), PlaylistNameSheet::Validity::invalid},
        {QStringLiteral("\n"), PlaylistNameSheet::Validity::invalid},
        {hundred, PlaylistNameSheet::Validity::valid},
        {QStringLiteral("  ") + hundred + QStringLiteral("  "), PlaylistNameSheet::Validity::valid},
        {hundred + QLatin1Char('b'), PlaylistNameSheet::Validity::invalid},
        // One hundred characters as the user sees them, each of two code points.
        {QString(QStringLiteral("e\u0301")).repeated(100), PlaylistNameSheet::Validity::valid},
        {QString(QStringLiteral("e\u0301")).repeated(101), PlaylistNameSheet::Validity::invalid},
    };
    NameSheetRun run(PlaylistNameSheet::Action::create, {});
    EXPECT_EQ(run.sheet->title()->text(), QStringLiteral("New playlist"));
    EXPECT_EQ(run.sheet->primaryButton()->text(), QStringLiteral("Create"));
    // One sheet goes through all the texts, so the message and the button also have to recover
    // when a valid text follows an invalid one.
    for (const auto& c : cases) {
        run.sheet->field()->setText(c.text);
        EXPECT_EQ(PlaylistNameSheet::validity(c.text), c.validity) << c.text.toStdString();
        // isVisibleTo asks whether the message itself is hidden within the sheet, whatever the
        // state of the window.
        EXPECT_EQ(run.sheet->message()->isVisibleTo(run.sheet.get()),
                  c.validity == PlaylistNameSheet::Validity::invalid);
        EXPECT_EQ(run.sheet->primaryButton()->isEnabled(), c.validity == PlaylistNameSheet::Validity::valid);
        // Return with a name that cannot be saved does nothing.
        if (c.validity != PlaylistNameSheet::Validity::valid) QTest::keyClick(run.sheet->field(), Qt::Key_Return);
    }
    // Return was pressed after each of the names that cannot be saved; none of the presses reached
    // the save or closed the sheet.
    EXPECT_TRUE(run.saved.empty());
    EXPECT_TRUE(run.sheet->isVisible());
    // A valid name goes to the save untrimmed, and a save that answers true closes the sheet.
    run.sheet->field()->setText(QStringLiteral(" Road trip "));
    QTest::keyClick(run.sheet->field(), Qt::Key_Return);
    // The spaces at the ends count for nothing in the check but are handed on, so trimming is left
    // to whoever stores the name.
    EXPECT_EQ(run.saved, std::vector<std::string>{" Road trip "});
    EXPECT_FALSE(run.sheet->isVisible());
}

// A refused save must not cost the user what was typed: the sheet stays open with its text, and
// Cancel is still a way out.
TEST(PlaylistNameSheet, RenameSavesTheTextAsTypedAndStaysOpenWhenTheSaveFails) {
    NameSheetRun run(PlaylistNameSheet::Action::rename, QStringLiteral("Road trip"));
    EXPECT_EQ(run.sheet->title()->text(), QStringLiteral("Rename playlist"));
    EXPECT_EQ(run.sheet->primaryButton()->text(), QStringLiteral("Rename"));
    EXPECT_EQ(run.sheet->field()->text(), QStringLiteral("Road trip"));
    // The present name is filled in and already valid, so Rename is enabled before any edit.
    EXPECT_TRUE(run.sheet->primaryButton()->isEnabled());
    run.answer = false;
    run.sheet->field()->setText(QStringLiteral("  Night drive "));
    run.sheet->primaryButton()->click();
    EXPECT_EQ(run.saved, std::vector<std::string>{"  Night drive "});
    EXPECT_TRUE(run.sheet->isVisible());
    EXPECT_EQ(run.sheet->field()->text(), QStringLiteral("  Night drive "));
    // This message is about the form of the name. The text is valid, so a refused save does not
    // bring it up.
    EXPECT_FALSE(run.sheet->message()->isVisibleTo(run.sheet.get()));
    run.sheet->cancelButton()->click();
    EXPECT_FALSE(run.sheet->isVisible());
    // Cancel closes the sheet without another call to the save.
    EXPECT_EQ(run.saved.size(), 1u);
}

// Answers a catalog search at once with no songs, so the tests depend on no service and the rows
// they see come from the library.
class NoCatalogSongs final : public SongSearchCatalog {
public:
    async::Task<CatalogResults> searchSongs(std::string, int) override { co_return CatalogResults{}; }
    void cancelSongSearches() override {}
};

// The sheet over a user data in memory with a library of 600 songs and the empty playlist "Mix".
struct PickerRun {
    // The order of these members matters. They are built from top to bottom and destroyed the
    // other way round, and the sheet refers to the executor, clock, catalog, state, user data and
    // collections. Moved above them, it would be left with references to destroyed objects.
    async::ManualExecutor executor;
    async::ManualClock clock{};
    ManualWallClock wallClock{Date(100)};
    NoCatalogSongs catalog;
    test::ScratchFolder scratch;
    test::RecordingNavigation navigation;
    // Stands before userData, whose environment is given its address.
    AppState state{false, std::make_shared<RecordingLogSink>()};
    UserData userData{SettingsStore::Location::inMemory(), test::environmentIn(scratch.path(), &state)};
    Collections collections{userData, navigation, &catalog, wallClock, state};
    // More songs than the 500 the picker takes, so the cap can be reached with songs to spare.
    std::vector<Track> library = test::songs(600);
    UUID playlistID;
    std::unique_ptr<PlaylistSongPickerSheet> sheet;

    // With `artwork`, every library song has a cover, drawn through it.
    explicit PickerRun(ArtworkLoader* artwork = nullptr) {
        // Without a loader the songs keep no cover address, and the sheet gets a null artwork.
        if (artwork != nullptr) {
            for (std::size_t i = 0; i < library.size(); ++i) {
                // The index makes each address different, so a test can tell which song's cover
                // was asked for.
                library[i].artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/" + std::to_string(i) + ".jpg");
            }
        }
        // The store is loaded and attached first, so the snapshot assigned below goes into user
        // data that already has one.
        auto store = std::make_shared<LocalStore>(LocalStore::Location::inMemory());
        store->load();
        userData.setStore(store);
        // Works on a copy of the present snapshot and changes just the library and the playlists,
        // which leaves the other fields at the values they had.
        UserSnapshot snapshot = userData.snapshot();
        snapshot.library = library;
        const LocalPlaylist mix = test::playlist("Mix", {});
        // The id is noted before the playlist goes into the snapshot, because the sheet, added and
        // refuseAdds all find "Mix" by it.
        playlistID = mix.id;
        snapshot.playlists = std::vector<LocalPlaylist>{mix};
        userData.assignSnapshot(std::move(snapshot));
        // Made last, when the library and the playlist it is to show are in place.
        sheet = std::make_unique<PlaylistSongPickerSheet>(
            PlaylistSongPickerSheet::Parts{.playlistID = playlistID,
                                           .title = QStringLiteral("Mix"),
                                           .picker = std::make_unique<PlaylistSongPickerModel>(catalog, executor, clock),
                                           .userData = userData,
                                           .collections = collections,
                                           .state = &state,
                                           .artwork = artwork},
            nullptr);
        sheet->open();
        test::settle();
    }
    // The songs added to "Mix", one list for the one add it can take.
    const std::vector<std::vector<Track>>& added() {
        // Rebuilt from the snapshot on each call, so a reference from an earlier call shows the
        // newer content.
        added_.clear();
        for (const LocalPlaylist& playlist : userData.snapshot().playlists) {
            // A "Mix" that is still empty is skipped. The result therefore has size 0 when nothing
            // was added and size 1 after an add.
            if (playlist.id != playlistID || playlist.entries.empty()) continue;
            added_.emplace_back();
            for (const QueueEntry& entry : playlist.entries) added_.back().push_back(entry.track);
        }
        return added_;
    }
    // Adds fail from here on: the playlist is gone, with `error` on the window's error line.
    void refuseAdds(const std::optional<std::string>& error) {
        // The sheet still holds the id of the deleted playlist, so its next add finds no playlist
        // to go to.
        collections.deletePlaylist(playlistID);
        // Set after the deletion, so the line holds this text when the add fails. Without an error
        // the line is left as it is, which is how a test gets a failure that has no message.
        if (error) state.setErrorMessage(*error);
    }
    // Whether the sheet left the window's error line clear.
    int cleared() const { return state.errorMessage() ? 0 : 1; }
    // A member and not a local of added, which returns a reference to it.
    std::vector<std::vector<Track>> added_;
    // Clicks the middle of a row as it lies in the list at that moment. The number is the row in
    // the current results and not a place in the library: under the search "Song 7", row 0 is song
    // 7.
    void tick(int row) {
        QListView* list = sheet->results();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }
};

// With larger text the sheets grow around their controls: the buttons keep their whole width side
// by side, and the picker's footer stays under its list. Never beyond the screen they open on:
// the picker's list gives way first, down to its least height, and only then does its page
// scroll, under which its buttons stay in view; the last of them acts.
TEST(PlaylistSheets, GrowAroundTheirControlsWithLargerTextWithinTheScreen) {
    // Widgets with a font of their own do not follow the sheet's, so they are grown one by one,
    // and the others take their size from the sheet. The sheet comes last: grown first, it could
    // pass its new size to a child that is then grown once more.
    const auto enlarge = [](QWidget& sheet, double scale) {
        for (QWidget* child : sheet.findChildren<QWidget*>()) {
            if (child->testAttribute(Qt::WA_SetFont)) child->setFont(TextScale::grown(child->font(), scale));
        }
        sheet.setFont(TextScale::grown(sheet.font(), scale));
        test::settle();
    };
    // Asks that a control lies wholly within the sheet and has at least the size it wants, so one
    // that is squeezed or cut off fails. QRect's right and bottom are the last points inside it,
    // hence the strict comparison.
    const auto inside = [](const QWidget& child, const QWidget& sheet) {
        const QRect shown = test::geometryIn(child, sheet);
        return shown.left() >= 0 && shown.top() >= 0 && shown.right() < sheet.width() &&
               shown.bottom() < sheet.height() && shown.width() >= child.sizeHint().width() &&
               shown.height() >= child.sizeHint().height();
    };
    // The first scale is the plain layout, the second a moderate growth, and the third is meant to
    // be taller than the screen. Both sheets are built anew each time, since enlarge multiplies
    // the fonts they have.
    for (const double scale : {1.0, 1.3, 4.0}) {
        SCOPED_TRACE(scale);
        NameSheetRun name(PlaylistNameSheet::Action::create, {});
        enlarge(*name.sheet, scale);
        // The class has a constant of its own called width, which hides the method of QWidget; the
        // qualified call reaches the method.
        EXPECT_GE(name.sheet->QWidget::width(), PlaylistNameSheet::width);
        for (const QWidget* button : {name.sheet->cancelButton(), name.sheet->primaryButton()}) {
            EXPECT_TRUE(inside(*button, *name.sheet)) << button->accessibleName().toStdString();
        }
        // The right edge of Cancel ends before the left edge of the other button, so they stand
        // side by side without overlapping.
        EXPECT_LT(test::geometryIn(*name.sheet->cancelButton(), *name.sheet).right(),
                  test::geometryIn(*name.sheet->primaryButton(), *name.sheet).left());

        PickerRun picker;
        PlaylistSongPickerSheet& sheet = *picker.sheet;
        enlarge(sheet, scale);
        const QRect screen = sheet.screen()->availableGeometry();
        EXPECT_LE(sheet.width(), screen.width());
        EXPECT_LE(sheet.height(), screen.height()) << "the screen is " << screen.height() << " high";
        // The side is the least width, except on a screen narrower than that, where the screen's
        // width is the limit.
        EXPECT_GE(sheet.width(), std::min(PlaylistSongPickerSheet::side, screen.width()));
        const QListView& results = *sheet.results();
        EXPECT_GE(results.height(), results.minimumHeight());
        // The least row height is 56 at plain size, 72 at 1.3 and 224 at 4. A fixed height would
        // cut the larger text.
        EXPECT_GE(results.visualRect(results.model()->index(0, 0)).height(), int(56 * scale))
            << "the rows take their height from the type size";
        // The bar has a range above 0 just when the page is taller than the part of it in view.
        const bool scrolls = sheet.page()->verticalScrollBar()->maximum() > 0;
        if (scale == 1.0) {
            EXPECT_EQ(sheet.size(), QSize(PlaylistSongPickerSheet::side, PlaylistSongPickerSheet::side));
        }
        if (scale == 4.0) {
            EXPECT_TRUE(scrolls) << "four times the text is taller than the screen";
        }
        // Scrolling is the last resort. By then the list must be down to its least height and the
        // sheet as tall as the room it has, or space was given away too early.
        if (scrolls) {
            EXPECT_EQ(results.height(), results.minimumHeight()) << "the list gives way before the page scrolls";
            EXPECT_EQ(sheet.height(), tamsel::ScreenRoom::of(sheet).height()) << "as tall as the screen lets it be";
        }
        const QRect list = test::geometryIn(results, sheet);
        // The footer begins below the list, so the rows never run under the buttons.
        EXPECT_LT(list.bottom(), test::geometryIn(*sheet.addButton(), sheet).top());

        // In view however the page scrolls; beside each other where the screen is wide enough for
        // them (four times the text is not, on this screen).
        const int buttonsWidth = sheet.cancelButton()->sizeHint().width() + 8 + sheet.addButton()->sizeHint().width() + 64;
        for (const QWidget* button : {sheet.cancelButton(), sheet.addButton()}) {
            // The vertical check holds at each scale. The full check, with width and side edges,
            // follows just where the sheet has room for both buttons in a row.
            const QRect shown = test::geometryIn(*button, sheet);
            EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < sheet.height()) << button->accessibleName().toStdString();
            if (buttonsWidth <= sheet.width()) {
                EXPECT_TRUE(inside(*button, sheet)) << button->accessibleName().toStdString();
            }
        }
        // The page may have scrolled the list away at the largest scale, and the tick below needs
        // the row in reach.
        sheet.page()->ensureWidgetVisible(sheet.results());
        test::settle();
        picker.tick(0);
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton, {}, sheet.addButton()->rect().center());
        // Proves the whole way from the tick to the stored playlist, since added reads the user
        // data and leaves an empty "Mix" out.
        EXPECT_EQ(picker.added().size(), 1u) << "the last button, reached, adds";
    }
}

// The sheets' text is drawn bright for the sheet's dark ground, so that ground must show around
// their controls: beside the heading and beside the list, where nothing but the sheet is drawn,
// and not the platform's light window colour.
TEST(PlaylistSheets, ShowTheSheetGroundAroundTheirControls) {
    NameSheetRun name(PlaylistNameSheet::Action::create, {});
    PickerRun picker;
    // Taken in the sheet's own coordinates, because the third point below is measured from the
    // list's left edge.
    const QRect list = test::geometryIn(*picker.sheet->results(), *picker.sheet);
    // The corner point lies clear of the controls in either sheet. The third lies 8 to the left of
    // the list at half its height, where a page or scroll area painting a background of its own
    // would show.
    const std::vector<std::pair<QWidget*, QPoint>> cases{
        {name.sheet.get(), QPoint(4, 4)},
        {picker.sheet.get(), QPoint(4, 4)},
        {picker.sheet.get(), QPoint(list.left() - 8, list.center().y())},
    };
    for (const auto& [sheet, point] : cases) {
        // Draws the widget into an image, so the check sees the colour that was painted and not
        // the one set in a palette.
        const QImage shown = sheet->grab().toImage();
        EXPECT_EQ(test::colorAt(shown, point), SessionSheet::ground())
            << sheet->windowTitle().toStdString() << " at " << point.x() << "," << point.y();
    }
}

// A result row: the tick, 16 points, the 36-point cover centred on the row, 8 points, then the
// title and artist up to the duration's column; all of it grows with the type.
TEST(PlaylistSongPicker, ARowShowsTheCoverBeforeItsTitle) {
    for (const double k : {1.0, 1.5}) {
        // The row starts at 100 and not at 0, so a geometry that forgets the row's top fails the
        // check of the centre. At 1.5 the row is 84 high.
        const QRect row(0, 100, 556, int(std::lround(56 * k)));
        const auto geometry = PlaylistSongPickerSheet::RowGeometry::of(row, k, 40);
        EXPECT_EQ(geometry.artwork.size(), QSizeF(36 * k, 36 * k)) << k;
        // The mark's right edge is rounded before the gap is measured: 16 at plain size and 24 at
        // 1.5.
        EXPECT_EQ(geometry.artwork.left() - std::round(geometry.mark.right()), std::lround(16 * k)) << k;
        // One point of tolerance leaves room for rounding the square to whole points.
        EXPECT_NEAR(geometry.artwork.center().y(), QRectF(row).center().y(), 1) << k;
        EXPECT_EQ(geometry.text.left() - geometry.artwork.right(), std::lround(8 * k)) << k;
        // From the right come the margin, the duration's column and the gap: 8 + 40 + 16 = 64 at
        // plain size and 12 + 40 + 24 = 76 at 1.5. The 40 is passed in as the column's width and
        // is not scaled again.
        EXPECT_EQ(row.right() - geometry.text.right(), std::lround(8 * k) + 40 + std::lround(16 * k)) << k;
    }
}

// Answers every cover at once with a red square, and keeps what was asked.
class RedCovers final : public ArtworkLoader {
public:
    bool isTrusted(const URL&) const override { return true; }
    std::uint64_t nativeRevision() const override { return 0; }
    // Calls back before it returns, so a caller has its picture without an event loop and must be
    // ready for the answer during its own call.
    void load(const std::optional<URL>& url, int pixelSize, Done done) override {
        // Noted before the answer is given, and a missing address is noted as an empty string, so
        // no request goes uncounted.
        asked.emplace_back(url ? url->absoluteString() : std::string(), pixelSize);
        QImage image(pixelSize, pixelSize, QImage::Format_RGB32);
        image.fill(Qt::red);
        done(image);
    }
    std::vector<std::pair<std::string, int>> asked;
};

// A row asks for its song's cover at 36 points and draws it in the square before its title.
TEST(PlaylistSongPicker, ARowDrawsItsSongsCoverBeforeItsTitle) {
    // Declared before the run, whose sheet keeps a pointer to it, and so destroyed after it.
    RedCovers covers;
    PickerRun run(&covers);
    QListView* list = run.sheet->results();
    ASSERT_GT(list->model()->rowCount(), 0);
    // Painting is what makes the rows ask for their covers. This first picture sets that off, and
    // the second one, taken next, is the one examined.
    list->viewport()->grab();
    const QImage shown = list->viewport()->grab().toImage();
    const double ratio = list->viewport()->devicePixelRatioF();
    // An assertion that ends the test, because front() on an empty list would be undefined.
    ASSERT_FALSE(covers.asked.empty());
    // The first request belongs to the first song, and its size is 36 points turned into pixels
    // for the screen's ratio.
    EXPECT_EQ(covers.asked.front(),
              std::make_pair(run.library.front().artworkURL->absoluteString(), ArtworkGeometry::pixelSize(36, ratio)));
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // The duration's width of 0 moves just the right edge of the text, which is not read here.
    const auto geometry = PlaylistSongPickerSheet::RowGeometry::of(row, 1.0, 0);
    EXPECT_EQ(test::colorAt(shown, geometry.artwork.center().toPoint()), QColor(Qt::red));
    // Two points before the text lie in the gap of 8 after the cover, so a picture drawn too wide
    // would turn them red.
    EXPECT_NE(test::colorAt(shown, QPoint(geometry.text.left() - 2, row.center().y())), QColor(Qt::red));
}

TEST(PlaylistSongPicker, AddsTheTickedSongsInTickOrder) {
    PickerRun run;
    // The first page lists 50 of the 600 songs.
    EXPECT_EQ(run.sheet->results()->model()->rowCount(), 50);
    EXPECT_EQ(run.sheet->countLabel()->text(), QStringLiteral("Selected songs: 0"));
    EXPECT_FALSE(run.sheet->addButton()->isEnabled());
    // The third song is ticked before the first, so tick order and library order differ and the
    // result tells which one was kept.
    run.tick(2);
    run.tick(0);
    // Ticked under another search, it stays ticked.
    run.sheet->searchField()->setText(QStringLiteral("Song 7"));
    run.tick(0);
    // Counts the two songs that the search has taken out of view as well.
    EXPECT_EQ(run.sheet->countLabel()->text(), QStringLiteral("Selected songs: 3"));
    run.sheet->addButton()->click();
    ASSERT_EQ(run.added().size(), 1u);
    std::vector<std::string> ids;
    for (const Track& track : run.added()[0]) ids.push_back(track.id.rawValue);
    // Neither the library's order, which would be s0, s2, s7, nor just the songs of the last
    // search.
    EXPECT_EQ(ids, (std::vector<std::string>{"s2", "s0", "s7"}));
    // An add that succeeds closes the sheet.
    EXPECT_FALSE(run.sheet->isVisible());
}

// A reader hears what the sheet draws: the ticked rows checked and selected, the chosen source
// selected and the other not, and the row the keys are on focused only while they are in the list.
TEST(PlaylistSongPicker, AReaderHearsTheTickedRowsTheChosenSourceAndTheRowTheKeysAreOn) {
    // Comes before the first query for the list's interface, because Qt keeps the interface it has
    // once made for a widget.
    PaintedItemsAccessible::install();
    PickerRun run;
    QListView& list = *run.sheet->results();
    run.tick(1);
    run.tick(3);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::List);
    EXPECT_EQ(face->text(QAccessible::Name), "Search results");
    // The loop below reads children 0 to 4, so there must be at least five.
    ASSERT_GT(face->childCount(), 4);
    for (int row = 0; row < 5; ++row) {
        QAccessibleInterface* child = face->child(row);
        ASSERT_NE(child, nullptr) << row;
        const bool ticked = row == 1 || row == 3;
        // The comma ends the number, so "Song 1," is not satisfied by song 10.
        EXPECT_TRUE(child->text(QAccessible::Name).startsWith(QStringLiteral("Song %1,").arg(row)))
            << child->text(QAccessible::Name).toStdString();
        // Rows without a tick are checkable too; otherwise a reader could not tell that they can
        // be ticked.
        EXPECT_TRUE(child->state().checkable) << row;
        EXPECT_EQ(child->state().checked, ticked) << row;
        EXPECT_EQ(child->state().selected, ticked) << row;
        // Accessible rectangles are in screen coordinates, so the viewport's is moved there before
        // the two are compared.
        EXPECT_TRUE(list.viewport()->rect().translated(list.viewport()->mapToGlobal(QPoint())).contains(child->rect()))
            << row;
    }
    // A reader's press ticks as a click does.
    face->child(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Rows 1 and 3 were ticked by mouse and row 0 through the reader, and all three count alike.
    EXPECT_EQ(run.sheet->countLabel()->text(), QStringLiteral("Selected songs: 3"));
    EXPECT_TRUE(face->child(0)->state().checked);

    const auto selected = [](QWidget* chip) { return QAccessible::queryAccessibleInterface(chip)->state().selected; };
    SessionButton* library = run.sheet->sourceButton(PlaylistSongPickerModel::Source::library);
    SessionButton* appleMusic = run.sheet->sourceButton(PlaylistSongPickerModel::Source::appleMusic);
    EXPECT_TRUE(selected(library));
    EXPECT_FALSE(selected(appleMusic));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(library)->text(QAccessible::Name), "Your library");
    // The two sources exclude each other, so choosing one has to clear the selected state of the
    // other.
    appleMusic->click();
    EXPECT_FALSE(selected(library));
    EXPECT_TRUE(selected(appleMusic));
    // Back to the library, since the key checks below need rows and the catalog here has none.
    library->click();
    test::settle();

    // The keys on the second row, then on the search field: the row is focused only meanwhile.
    QApplication::setActiveWindow(run.sheet.get());
    // A widget reports focus just while its window is the active one, so the window was made
    // active first.
    list.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_TRUE(list.hasFocus());
    // Collects all the rows that claim the focus, so a second one claiming it by mistake would
    // show up as well.
    const auto focusedRows = [&] {
        std::vector<int> rows;
        for (int row = 0; row < face->childCount(); ++row) {
            if (face->child(row)->state().focused) rows.push_back(row);
        }
        return rows;
    };
    EXPECT_EQ(focusedRows(), std::vector<int>{list.currentIndex().row()});
    // Two ways to ask the same question, the state of the rows and the list's focus child, have to
    // agree.
    EXPECT_EQ(face->focusChild(), face->child(list.currentIndex().row()));
    run.sheet->searchField()->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(list.hasFocus());
    // A list keeps its current row when it loses the focus, so the current row alone must not be
    // reported as focused.
    EXPECT_EQ(focusedRows(), std::vector<int>{}) << "the keys left the list";
    // Gives up the active window before the sheet is destroyed at the end of the test.
    QApplication::setActiveWindow(nullptr);
}

// Runs once with a message on the window's error line and once without, to cover the sheet's own
// fallback sentence.
TEST(PlaylistSongPicker, AFailedAddShowsTheErrorInTheSheetAndKeepsTheSelection) {
    for (const std::optional<std::string>& error : {std::optional<std::string>("The playlist is gone."),
                                                    std::optional<std::string>()}) {
        PickerRun run;
        // The sheet is already open when the playlist goes away, so it is the add that meets the
        // failure and not the opening.
        run.refuseAdds(error);
        run.tick(1);
        run.sheet->addButton()->click();
        EXPECT_TRUE(run.sheet->isVisible());
        EXPECT_TRUE(run.sheet->saveErrorLine()->isVisibleTo(run.sheet.get()));
        EXPECT_EQ(run.sheet->saveErrorLine()->text().toStdString(), error.value_or("Something went wrong"));
        // The sheet takes the error over from the window, so the same failure is not shown in two
        // places.
        EXPECT_EQ(run.cleared(), 1);
        // The song stays ticked, and the user can try again without choosing anew.
        EXPECT_EQ(run.sheet->picker().selectedTracks().size(), 1u);
    }
}

TEST(PlaylistSongPicker, TakesNoMoreThanFiveHundredSongs) {
    PickerRun run;
    // Fills the selection through the model, because just the first 50 rows are listed at this
    // point and clicks could not reach the rest.
    for (const Track& track : std::vector<Track>(run.library.begin(), run.library.begin() + 500)) {
        run.sheet->picker().toggle(track);
    }
    test::settle();
    // Page 11 lists songs 500 on, none of them ticked.
    while (run.sheet->picker().hasMore() && run.sheet->picker().results().size() < 510) run.sheet->loadMoreButton()->click();
    QAbstractItemModel* model = run.sheet->results()->model();
    // A ticked row stays enabled at the cap, or the user could not untick it to make room.
    EXPECT_TRUE(model->index(0, 0).flags() & Qt::ItemIsEnabled);
    // Row 505 is not ticked, and with 500 songs chosen it cannot be.
    EXPECT_FALSE(model->index(505, 0).flags() & Qt::ItemIsEnabled);
    // Brings the row into view, since tick clicks at the place where the row lies.
    run.sheet->results()->scrollTo(model->index(505, 0));
    run.tick(505);
    // The click on the disabled row changed nothing, neither adding a song nor pushing out an
    // older one.
    EXPECT_EQ(run.sheet->picker().selectedTracks().size(), 500u);
    run.tick(0);
    EXPECT_EQ(run.sheet->picker().selectedTracks().size(), 499u);
    // With 499 songs left there is room for one more, and the row is enabled again without a new
    // search.
    EXPECT_TRUE(model->index(505, 0).flags() & Qt::ItemIsEnabled);
}

// Tells two empty lists apart: one where nothing has been searched for yet, and one where a search
// found nothing.
TEST(PlaylistSongPicker, SaysSearchSongsForABlankAppleMusicQueryAndNoResultsOtherwise) {
    PickerRun run;
    // The search field is still blank here, so there is no query to report on and the text invites
    // one.
    run.sheet->sourceButton(PlaylistSongPickerModel::Source::appleMusic)->click();
    test::settle();
    EXPECT_TRUE(run.sheet->emptyText()->isVisibleTo(run.sheet.get()));
    EXPECT_EQ(run.sheet->emptyText()->text(), QStringLiteral("Search songs"));
    run.sheet->sourceButton(PlaylistSongPickerModel::Source::library)->click();
    run.sheet->searchField()->setText(QStringLiteral("no such song"));
    // Read straight after the text is set, with no settle between, so a library search has to
    // bring its result at once.
    EXPECT_EQ(run.sheet->emptyText()->text(), QStringLiteral("No results in this category"));
    // The empty text takes the place of the list and is not shown beside it.
    EXPECT_FALSE(run.sheet->results()->isVisibleTo(run.sheet.get()));
}

}  // namespace
}  // namespace playlist_sheets_test
}  // namespace lorvane
