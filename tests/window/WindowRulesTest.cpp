// The window's rule tables without widgets: the menus, the category row, the search field's
// drop-down and keys, the click that ends the search, the arrow keys and the window's own rules.
#include <gtest/gtest.h>

#include "Lorvane/window/ArrowFocusRule.h"
#include "Lorvane/window/CategoryRowState.h"
#include "Lorvane/window/SearchDismissRegion.h"
#include "Lorvane/window/SearchFieldState.h"
#include "Lorvane/window/SessionWindowState.h"
#include "Lorvane/window/WindowCommands.h"
#include "FakeWindowModel.h"

namespace lorvane {
namespace window_rules_test {
namespace {

using Id = WindowCommand::Id;

// The tables are read by position, so moving a menu or a command fails here as surely as changing
// its title or keys.
TEST(WindowCommands, MenusTitlesOrderAndKeys) {
    EXPECT_EQ(WindowCommands::menus(), (QStringList{"&File", "&Edit", "&Playback"}));
    const QKeySequence mnemonics[] = {QKeySequence(Qt::ALT | Qt::Key_F), QKeySequence(Qt::ALT | Qt::Key_E),
                                      QKeySequence(Qt::ALT | Qt::Key_P)};
    for (qsizetype i = 0; i < WindowCommands::menus().size(); ++i) {
        // The ampersand marks the letter that opens the menu with Alt, and Qt derives the shortcut
        // from the title. "&Playback" therefore has to yield Alt+P, and moving the ampersand would
        // change the key.
        EXPECT_EQ(QKeySequence::mnemonic(WindowCommands::menus()[i]), mnemonics[i]) << WindowCommands::menus()[i].toStdString();
    }
    const struct {
        const char* menu;
        const char* title;
        const char* keys;
    } expected[] = {
        {"&File", "Rename playlist", "Ctrl+Alt+R"}, {"&File", "Quit", "Ctrl+Q"},
        {"&Edit", "Settings…", "Ctrl+,"},           {"&Edit", "Search", "Ctrl+F"},
        {"&Playback", "Play or pause", "Space"},   {"&Playback", "Next track", "Ctrl+Right"},
        {"&Playback", "Previous track", "Ctrl+Left"},
    };
    const auto& table = WindowCommands::table();
    // A hard stop, because the loop below indexes both tables with one counter. A command added to
    // the table needs its row in the expected list at the same position.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].menu, QString::fromUtf8(expected[i].menu));
        EXPECT_EQ(table[i].title, QString::fromUtf8(expected[i].title));
        // PortableText spells the keys the same way on every platform and in every language, so
        // "Ctrl+Right" can be compared as plain text.
        EXPECT_EQ(table[i].keys.toString(QKeySequence::PortableText), QString::fromUtf8(expected[i].keys))
            << expected[i].title;
    }
}

TEST(WindowCommands, RenameAndSearchFollowWhatTheFocusedWindowOffers) {
    const struct {
        // The first flag is the offer to rename and the second the offer to search. {true, false}
        // enables renaming and leaves search disabled, so neither flag may leak into the other
        // command.
        WindowCommands::Offers offers;
        bool rename;
        bool search;
    } cases[] = {
        {{false, false}, false, false},
        {{true, false}, true, false},
        {{false, true}, false, true},
        {{true, true}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowCommands::isEnabled(Id::renamePlaylist, c.offers), c.rename);
        EXPECT_EQ(WindowCommands::isEnabled(Id::search, c.offers), c.search);
        // These five commands ignore the offers. They are checked under all four combinations, so
        // a new dependency on the focused window would show up here.
        for (const Id always : {Id::quit, Id::settings, Id::playPause, Id::nextTrack, Id::previousTrack}) {
            EXPECT_TRUE(WindowCommands::isEnabled(always, c.offers));
        }
    }
}

// Reduces the row to its categories in display order, so that one comparison covers both which are
// shown and where they stand.
std::vector<BrowseCategory> categoriesOf(const CategoryRowState& state) {
    std::vector<BrowseCategory> categories;
    for (const auto& category : state.categories) categories.push_back(category.category);
    return categories;
}

TEST(CategoryRowState, StationsOnlyWhileASearchIsOpenAndExploreTakesTheSelection) {
    using C = BrowseCategory;
    const std::vector<C> browse{C::all, C::artists, C::albums, C::songs, C::playlists};
    std::vector<C> searching = browse;
    // Stations goes at the end, after the five browsing categories, whose order stays the same
    // when a search opens.
    searching.push_back(C::stations);
    const struct {
        bool searchOpen;
        C selected;
        bool exploring;
        std::vector<C> shown;
        // Empty means that no category may be highlighted. With exploring on, the songs or artists
        // choice passed in is still given, but the highlight belongs to the explore entry.
        std::optional<C> selectedShown;
    } cases[] = {
        {false, C::all, false, browse, C::all},
        {true, C::stations, false, searching, C::stations},
        {false, C::songs, true, browse, std::nullopt},
        {true, C::artists, true, searching, std::nullopt},
    };
    for (const auto& c : cases) {
        // The last argument says whether the sidebar is shown. It has no bearing on the categories
        // and is held at true here.
        const CategoryRowState state = CategoryRowState::of(c.searchOpen, c.selected, c.exploring, true);
        EXPECT_EQ(categoriesOf(state), c.shown);
        EXPECT_EQ(state.exploreSelected, c.exploring);
        for (const auto& category : state.categories) {
            // An empty optional compares unequal to every category, so the exploring cases demand
            // that each one is unselected. In the other cases exactly the expected category must
            // be selected.
            EXPECT_EQ(category.selected, c.selectedShown == category.category);
        }
    }
    EXPECT_EQ(CategoryRowState::of(false, C::all, false, true).categories[0].title, QStringLiteral("All"));
}

TEST(CategoryRowState, TheSidebarToggleReadsShownOrHidden) {
    EXPECT_EQ(CategoryRowState::of(false, BrowseCategory::all, false, true).sidebarValue, QStringLiteral("Shown"));
    // Same inputs as the line above except for the sidebar flag, so the change from "Shown" to
    // "Hidden" can come from nothing else.
    const CategoryRowState hidden = CategoryRowState::of(false, BrowseCategory::all, false, false);
    EXPECT_FALSE(hidden.sidebarShown);
    EXPECT_EQ(hidden.sidebarValue, QStringLiteral("Hidden"));
}

// The display term has a space and the search term a hyphen ("term 1" and "term-1"). A row that
// mixed up the two would otherwise go unnoticed. A count of 0 gives an empty list.
std::vector<CatalogSearchSuggestion> suggestions(int count) {
    std::vector<CatalogSearchSuggestion> result;
    for (int i = 0; i < count; ++i) result.push_back({"term " + std::to_string(i), "term-" + std::to_string(i)});
    return result;
}

TEST(SearchFieldState, TheDropDownShowsWhileFocusedWithSomethingToShowAndCountsItsHeight) {
    using S = SearchFieldState::Status;
    const struct {
        const char* name;
        bool focused;
        int suggestions;
        bool loading;
        bool error;
        bool shows;
        // The heights fit 44 for a row, 32 for the status line and 16 fixed. Six rows give 6 * 44
        // + 16 = 280, a status line alone 32 + 16 = 48, and two rows while loading 2 * 44 + 32 +
        // 16 = 136. A hidden drop-down has height 0.
        int height;
        // The status is independent of visibility: the unfocused case still reports loading
        // although nothing is drawn. When loading and an error are both set, loading is reported.
        S status;
    } cases[] = {
        {"six suggestions", true, 6, false, false, true, 280, S::none},
        {"loading only", true, 0, true, false, true, 48, S::loading},
        {"error only", true, 0, false, true, true, 48, S::unavailable},
        {"loading wins over the error", true, 0, true, true, true, 48, S::loading},
        {"two suggestions while loading", true, 2, true, false, true, 136, S::loading},
        {"nothing to show", true, 0, false, false, false, 0, S::none},
        {"unfocused", false, 6, true, false, false, 0, S::loading},
    };
    for (const auto& c : cases) {
        const SearchFieldState state = SearchFieldState::of({.focused = c.focused,
                                                             .query = "ja",
                                                             .suggestions = suggestions(c.suggestions),
                                                             .isLoading = c.loading,
                                                             .hasError = c.error});
        EXPECT_EQ(state.showsDropdown, c.shows) << c.name;
        EXPECT_EQ(state.dropdownHeight, c.height) << c.name;
        EXPECT_EQ(state.status, c.status) << c.name;
        // A hidden drop-down must also have no rows. In the unfocused case six suggestions go in
        // and none come out.
        EXPECT_EQ(state.rows.size(), c.shows ? std::size_t(c.suggestions) : 0u) << c.name;
    }
}

TEST(SearchFieldState, TheHighlightedRowIsTheSelectedIndex) {
    // The index counts from zero, so 1 marks the second of the three rows.
    const SearchFieldState state =
        SearchFieldState::of({.focused = true, .query = "ja", .suggestions = suggestions(3), .selectedIndex = 1});
    // Stops the test before the rows are indexed if the count is wrong.
    ASSERT_EQ(state.rows.size(), 3u);
    EXPECT_FALSE(state.rows[0].highlighted);
    EXPECT_TRUE(state.rows[1].highlighted);
    EXPECT_EQ(state.rows[1].searchTerm, "term-1");
    EXPECT_EQ(state.rows[1].displayTerm, QStringLiteral("term 1"));
}

// Up and down take effect when the field is focused and has suggestions. A drop-down that shows
// just the loading line has no row to move to, so the key is left to the text caret. Escape needs
// either a visible drop-down or some text to cancel. Return submits even when the field is empty.
TEST(SearchFieldState, Keys) {
    using K = SearchFieldState::Key;
    using E = SearchFieldState::Effect;
    const struct {
        const char* name;
        bool focused;
        int suggestions;
        bool loading;
        std::string query;
        K key;
        E effect;
    } cases[] = {
        {"down with suggestions", true, 3, false, "ja", K::down, E::moveDown},
        {"up with suggestions", true, 3, false, "ja", K::up, E::moveUp},
        {"down while only loading moves the caret", true, 0, true, "ja", K::down, E::none},
        {"up without focus", false, 3, false, "ja", K::up, E::none},
        {"escape with the drop-down", true, 0, true, "", K::escape, E::cancel},
        {"escape with text and no drop-down", true, 0, false, "ja", K::escape, E::cancel},
        {"escape in an empty field", true, 0, false, "", K::escape, E::none},
        {"return in an empty field", true, 0, false, "", K::submit, E::submit},
        {"another key", true, 3, false, "ja", K::other, E::none},
    };
    for (const auto& c : cases) {
        // The effect is asked of a finished state, so it rests on the same focus, query,
        // suggestions and loading values that decide the drop-down.
        const SearchFieldState state = SearchFieldState::of(
            {.focused = c.focused, .query = c.query, .suggestions = suggestions(c.suggestions), .isLoading = c.loading});
        EXPECT_EQ(state.effect(c.key), c.effect) << c.name;
    }
}

TEST(SearchFieldState, SubmitTermBusyIndicatorAndClearButton) {
    // The order of precedence is a term given explicitly, then the picked suggestion, then the
    // typed text. Each line below removes the strongest one left, and the last shows that empty
    // typed text comes back as an empty term and not as an error.
    EXPECT_EQ(SearchFieldState::submitTerm("given", "picked", "typed"), "given");
    EXPECT_EQ(SearchFieldState::submitTerm(std::nullopt, "picked", "typed"), "picked");
    EXPECT_EQ(SearchFieldState::submitTerm(std::nullopt, std::nullopt, "typed"), "typed");
    EXPECT_EQ(SearchFieldState::submitTerm(std::nullopt, std::nullopt, ""), "");

    // A page load counts as busy while it is loading or slow, but not while refreshing or loading
    // more, nor after a failure. Resolving a credit makes even a ready page busy. In the last case
    // loading and syncing are both true, and the syncing label wins.
    const struct {
        PageLoad load;
        bool resolving;
        bool syncing;
        bool busy;
        const char* label;
    } cases[] = {
        {PageLoad::loading(), false, false, true, "Loading"},
        {PageLoad::slow(), false, false, true, "Loading"},
        {PageLoad::refreshing(), false, false, false, ""},
        {PageLoad::loadingMore(), false, false, false, ""},
        {PageLoad::failed(PageLoad::Reason(PageLoad::Reason::offline)), false, false, false, ""},
        {PageLoad::ready(), true, false, true, "Loading"},
        {PageLoad::loading(), false, true, true, "Syncing library"},
    };
    for (const auto& c : cases) {
        const SearchFieldState state =
            SearchFieldState::of({.pageLoad = c.load, .isResolvingCredit = c.resolving, .isSyncing = c.syncing});
        EXPECT_EQ(state.busy, c.busy);
        EXPECT_EQ(state.busyLabel, QString::fromUtf8(c.label));
    }
    // The clear button depends on the query: none is set here, and a single character on the next
    // line is enough to show it.
    EXPECT_FALSE(SearchFieldState::of({}).showsClear);
    EXPECT_TRUE(SearchFieldState::of({.query = "x"}).showsClear);
}

TEST(SearchDismissRegion, ClicksInsideTheFieldAndTheDropDownKeepTheSearch) {
    // A field 400 wide and 32 high at (100, 50); six suggestions 280 high, drawn 12 below it.
    const QRect field(100, 50, 400, 32);
    // The top lies at 50 + 32 + 12 = 94, which leaves a gap of 12 between the field and the
    // drop-down.
    const QRect dropdown(100, 50 + 32 + 12, 400, 280);
    const SearchDismissRegion open{field, dropdown};
    const SearchDismissRegion closed{field, std::nullopt};
    // Computed by hand because QRect::bottom() gives the last row inside, which is top + height -
    // 1. Here 94 + 280 = 374 is the first row outside, while 373 is still inside.
    const int bottom = dropdown.top() + dropdown.height();
    const struct {
        const char* name;
        // A reference, so the two regions above are shared among the cases and have to outlive the
        // table.
        const SearchDismissRegion& region;
        QPoint point;
        bool left;
        bool sameWindow;
        // The far edges lie outside: the drop-down spans x from 100 to 499, so x = 500 dismisses,
        // as does y = 374. A click in another window dismisses even at coordinates that would fall
        // on the field, because the point has no meaning there. A click that is not the left
        // button leaves the search open.
        bool dismisses;
    } cases[] = {
        {"on the field", open, {300, 60}, true, true, false},
        {"in the drop-down", open, {300, 200}, true, true, false},
        {"2 points above the drop-down's bottom", open, {300, bottom - 2}, true, true, false},
        {"on the drop-down's bottom edge", open, {300, bottom}, true, true, true},
        {"just beside the drop-down", open, {500, 200}, true, true, true},
        {"elsewhere in the window", open, {10, 10}, true, true, true},
        {"in another window", open, {300, 60}, true, false, true},
        {"a right click outside", open, {10, 10}, false, true, false},
        {"below the field without a drop-down", closed, {300, 88}, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.region.dismisses(c.left, c.sameWindow, c.point), c.dismisses) << c.name;
    }
}

TEST(ArrowFocusRule, ArrowsBecomeTabsOnlyWhenEligible) {
    using O = ArrowFocusRule::Outcome;
    using F = ArrowFocusRule::Focus;
    // The state in which arrows are translated: both flags on, and no text input, menu or sheet
    // set. Cases below that expect a pass differ from it, or from a plain arrow on a button, in
    // one respect.
    const ArrowFocusRule::Context ready{.inActiveWindow = true, .applicationActive = true};
    // Copies the ready context and applies one change to the copy, so no case can affect another.
    auto with = [&](auto change) {
        ArrowFocusRule::Context context = ready;
        change(context);
        return context;
    };
    const struct {
        const char* name;
        ArrowFocusRule::Context context;
        int key;
        // The keypad flag says merely where the key sits and is ignored. Shift, Alt, Ctrl and Meta
        // each make it a different key combination, which passes through untouched; Ctrl+Right,
        // for one, is the shortcut for the next track.
        Qt::KeyboardModifiers modifiers;
        // Text fields, lists and sliders use the arrows themselves, so the key must reach them.
        // Having nothing focused still allows translation, which lets an arrow start the focus
        // moving.
        F focus;
        O outcome;
    } cases[] = {
        {"right on a button", ready, Qt::Key_Right, {}, F::other, O::tab},
        {"down on a button", ready, Qt::Key_Down, {}, F::other, O::tab},
        {"left on a button", ready, Qt::Key_Left, {}, F::other, O::backtab},
        {"up with nothing focused", ready, Qt::Key_Up, {}, F::none, O::backtab},
        {"arrows on the keypad", ready, Qt::Key_Right, Qt::KeypadModifier, F::other, O::tab},
        {"shift+right", ready, Qt::Key_Right, Qt::ShiftModifier, F::other, O::pass},
        {"alt+right", ready, Qt::Key_Right, Qt::AltModifier, F::other, O::pass},
        {"ctrl+right", ready, Qt::Key_Right, Qt::ControlModifier, F::other, O::pass},
        {"meta+right", ready, Qt::Key_Right, Qt::MetaModifier, F::other, O::pass},
        {"in a text field", ready, Qt::Key_Right, {}, F::textInput, O::pass},
        {"in a list", ready, Qt::Key_Down, {}, F::itemView, O::pass},
        {"on a slider", ready, Qt::Key_Left, {}, F::slider, O::pass},
        {"another key", ready, Qt::Key_A, {}, F::other, O::pass},
        {"text input published", with([](auto& c) { c.textInputActive = true; }), Qt::Key_Right, {}, F::other, O::pass},
        {"a menu is open", with([](auto& c) { c.menuOpen = true; }), Qt::Key_Right, {}, F::other, O::pass},
        {"a sheet is up", with([](auto& c) { c.sheetOrModal = true; }), Qt::Key_Right, {}, F::other, O::pass},
        {"the window is not active", with([](auto& c) { c.inActiveWindow = false; }), Qt::Key_Right, {}, F::other, O::pass},
        {"the application is inactive", with([](auto& c) { c.applicationActive = false; }), Qt::Key_Right, {}, F::other,
         O::pass},
    };
    for (const auto& c : cases) {
        // The empty last argument offers the key to no playlist row, so what is tested here is the
        // plain translation into Tab or Backtab.
        EXPECT_EQ(ArrowFocusRule::handle(c.context, c.key, c.modifiers, c.focus, {}), c.outcome) << c.name;
    }
}

// The row gets the first say through a callback that takes the direction and returns whether it
// moved. If it moved, the key is consumed. If it did not, an arrow turns into a tab, while a real
// Tab passes on unchanged because it already moves the focus.
TEST(ArrowFocusRule, AFocusedPlaylistRowIsOfferedTabAndTheArrowsFirst) {
    using O = ArrowFocusRule::Outcome;
    const ArrowFocusRule::Context ready{.inActiveWindow = true, .applicationActive = true};
    const struct {
        const char* name;
        int key;
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so Shift has to
        // be accepted for that key although it rules out Shift+Down.
        Qt::KeyboardModifiers modifiers;
        bool moves;
        std::optional<bool> asked;  // the backward flag the row was asked with
        O outcome;
    } cases[] = {
        {"down, the row moves", Qt::Key_Down, {}, true, false, O::consume},
        {"down on the last row becomes a tab", Qt::Key_Down, {}, false, false, O::tab},
        {"up, the row moves", Qt::Key_Up, {}, true, true, O::consume},
        {"tab, the row moves", Qt::Key_Tab, {}, true, false, O::consume},
        {"tab on the last row goes on", Qt::Key_Tab, {}, false, false, O::pass},
        {"shift+tab", Qt::Key_Backtab, Qt::ShiftModifier, true, true, O::consume},
        {"ctrl+tab is not offered", Qt::Key_Tab, Qt::ControlModifier, true, std::nullopt, O::pass},
        {"shift+down is not offered", Qt::Key_Down, Qt::ShiftModifier, true, std::nullopt, O::pass},
    };
    for (const auto& c : cases) {
        // Fresh for each case and empty until the callback runs, which tells "never asked" apart
        // from "asked to go forward".
        std::optional<bool> asked;
        const auto step = [&](bool backward) {
            asked = backward;
            return c.moves;
        };
        EXPECT_EQ(ArrowFocusRule::handle(ready, c.key, c.modifiers, ArrowFocusRule::Focus::other, step), c.outcome)
            << c.name;
        // The outcome alone would not prove the direction: down and up both end in consume, but
        // the first must ask with false and the second with true.
        EXPECT_EQ(asked, c.asked) << c.name;
    }
    // Active text input comes before the row: Tab is passed on and the row is not even asked.
    ArrowFocusRule::Context typing = ready;
    typing.textInputActive = true;
    bool asked = false;
    // The callback would claim to have moved, so asking it by mistake would show in the outcome as
    // well as in the flag.
    EXPECT_EQ(ArrowFocusRule::handle(typing, Qt::Key_Tab, {}, ArrowFocusRule::Focus::other,
                                     [&](bool) { return asked = true; }),
              O::pass);
    EXPECT_FALSE(asked);
}

LocalPlaylist named(const char* name) {
    LocalPlaylist playlist{};
    // Playlists are looked up by id, so each one needs its own; the names serve to recognise the
    // result.
    playlist.id = UUID::random();
    playlist.name = name;
    return playlist;
}

TEST(SessionWindowState, RenameTargetIsTheOpenLocalPlaylist) {
    const LocalPlaylist mix = named("Mix");
    const LocalPlaylist road = named("Road");
    const std::vector<LocalPlaylist> playlists{mix, road};
    EXPECT_EQ(SessionWindowState::renameTarget(false, road.id, playlists)->name, "Road");
    // The same id that finds "Road" above gives no target once the first argument is true, so that
    // flag outweighs a match.
    EXPECT_FALSE(SessionWindowState::renameTarget(true, road.id, playlists));
    EXPECT_FALSE(SessionWindowState::renameTarget(false, std::nullopt, playlists));
    // An id that is not in the list yields no target, as does having no id at all.
    EXPECT_FALSE(SessionWindowState::renameTarget(false, UUID::random(), playlists));
}

TEST(SessionWindowState, ImportBarStatusLineAlertAndSync) {
    const struct {
        const char* name;
        LibraryImportStatus status;
        bool prompt;
        // The bar needs a running import and no prompt on the page. With the prompt up, the page
        // already shows the import in its own card, so the bar would repeat it.
        bool importBar;
    } cases[] = {
        {"running", LibraryImportStatus::running(LibraryImportRun(Date(0))), false, true},
        {"running under the page's own card", LibraryImportStatus::running(LibraryImportRun(Date(0))), true, false},
        {"completed", LibraryImportStatus::completed({}), false, false},
        {"idle", LibraryImportStatus::idle(), false, false},
    };
    for (const auto& c : cases) {
        testing::FakeWindowModel model;
        model.importState = c.status;
        model.importPrompt = c.prompt;
        EXPECT_EQ(SessionWindowState::of(model, true).showsImportBar, c.importBar) << c.name;
    }
    testing::FakeWindowModel model;
    // An untouched model gives an empty status line and alert, not blank text, and leaves sync
    // enabled. The checks further down depend on these defaults.
    EXPECT_FALSE(SessionWindowState::of(model, true).statusLine);
    EXPECT_FALSE(SessionWindowState::of(model, true).alertMessage);
    EXPECT_TRUE(SessionWindowState::of(model, true).syncEnabled);
    // The markup and the ampersand must come through exactly as they are. The state does not
    // escape them, so whatever displays the line has to treat it as plain text.
    model.status = "Importing <b>1</b> & more";
    model.error = "Broken";
    model.syncing = true;
    // The second argument decides whether the sidebar shows. The state is built from the model at
    // this moment, so later changes to the model need another call.
    const SessionWindowState state = SessionWindowState::of(model, false);
    EXPECT_EQ(state.statusLine, QStringLiteral("Importing <b>1</b> & more"));
    EXPECT_EQ(state.alertMessage, QStringLiteral("Broken"));
    EXPECT_FALSE(state.showsSidebar);
    EXPECT_FALSE(state.syncEnabled);
    // Syncing is switched off first, so that the missing authorization is the one reason left for
    // sync to be disabled.
    model.syncing = false;
    model.authorized = false;
    EXPECT_FALSE(SessionWindowState::of(model, true).syncEnabled);
}

TEST(SessionWindowState, OnlyACompletedImportIsRetiredByLeavingHome) {
    const struct {
        LibraryImportStatus status;
        bool isHome;
        bool retires;
    } cases[] = {
        {LibraryImportStatus::completed({}), false, true},
        {LibraryImportStatus::completed({}), true, false},
        {LibraryImportStatus::failed(false, LibraryImportFailureCause::unknown), false, false},
        {LibraryImportStatus::interrupted(), false, false},
        {LibraryImportStatus::idle(), false, false},
    };
    for (const auto& c : cases) {
        // Both conditions are needed: the import has completed and the page is no longer home.
        // Failed, interrupted and idle states survive leaving home.
        EXPECT_EQ(SessionWindowState::leavingHomeRetiresImport(c.isHome, c.status), c.retires);
    }
}

// The sidebar column is 312 wide until its titles ask for more, and widens only as far as the
// window leaves the page its least width; it never goes under 312.
TEST(SessionWindowState, TheSidebarWidensForItsTextAsFarAsThePageKeepsItsLeast) {
    const struct {
        int wanted;
        int window;
        // The results fit a least page width of 528. Wanting 600 in a window of 960 gives 960 -
        // 528 = 432, and wanting 2000 in 1920 gives 1392. In a window of 700 just 172 would
        // remain, so the floor of 312 wins and the page drops below its least width.
        int column;
    } cases[] = {
        {200, 1380, 312},  {312, 960, 312},   {420, 1380, 420},  {420, 960, 420},
        {600, 960, 432},   {600, 1380, 600},  {2000, 1920, 1392}, {500, 700, 312},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionWindowState::sidebarColumnWidth(c.wanted, c.window), c.column) << c.wanted << " " << c.window;
    }
}

}  // namespace
}  // namespace window_rules_test
}  // namespace lorvane
