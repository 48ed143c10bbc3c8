// The panes' rules without widgets: the pane list, the appearance choices, the Apple Music pane,
// the Data pane's status table and counts, the Storage pane and the reset confirmation.
#include <gtest/gtest.h>

#include "Lorvane/preferences/AppearanceChoice.h"
#include "Lorvane/preferences/DataPaneState.h"
#include "Lorvane/preferences/ListeningHistoryTexts.h"
#include "Lorvane/preferences/MusicPaneState.h"
#include "Lorvane/preferences/PreferencesNavigation.h"
#include "Lorvane/preferences/PreferencesPaneID.h"
#include "Lorvane/preferences/StoragePaneState.h"
#include "Lorvane/state/DataMaintenance.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace lorvane {
namespace preferences_state_test {
namespace {

// Checks what the preferences panes show without building a widget. Most tests fill an input
// struct, pass it to a plain function and compare the returned state or row with literal texts, so
// each rule can be tried with a single field changed. The navigation object is the exception: it
// keeps the current pane and is checked through its signal. Where a result depends on number
// format, many tests pass the locale in so that the expected grouping is fixed.
TEST(PreferencesPaneID, ListsTheFourPanesInOrderWithTheirRows) {
    const struct {
        PreferencesPaneID pane;
        const char* raw;
        const char* title;
        const char* symbol;
    } expected[] = {
        {PreferencesPaneID::general, "general", "General", "gearshape"},
        {PreferencesPaneID::music, "music", "Apple Music", "music.note"},
        {PreferencesPaneID::data, "data", "Data", "externaldrive"},
        {PreferencesPaneID::storage, "storage", "Storage", "folder"},
    };
    // Stops the test on a size mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(allPreferencesPanes.size(), std::size(expected));
    for (std::size_t i = 0; i < allPreferencesPanes.size(); ++i) {
        EXPECT_EQ(allPreferencesPanes[i], expected[i].pane);
        EXPECT_EQ(rawValue(expected[i].pane), QLatin1String(expected[i].raw));
        EXPECT_EQ(title(expected[i].pane), QLatin1String(expected[i].title));
        EXPECT_EQ(symbol(expected[i].pane), QLatin1String(expected[i].symbol));
        // The raw text must lead back to the same pane, so changing one direction means changing
        // the other.
        EXPECT_EQ(preferencesPaneID(QLatin1String(expected[i].raw)), expected[i].pane);
    }
    // Parsing is exact: a capital letter, a trailing space, an empty text or the wrong word gives
    // no pane, not a default one.
    for (const char* other : {"General", "music ", "", "appleMusic"}) {
        EXPECT_EQ(preferencesPaneID(QLatin1String(other)), std::nullopt) << other;
    }
}

TEST(PreferencesNavigation, StartsOnGeneralAndSignalsOnlyChanges) {
    PreferencesNavigation navigation;
    QSignalSpy spy(&navigation, &PreferencesNavigation::paneChanged);
    EXPECT_EQ(navigation.pane(), PreferencesPaneID::general);
    // Of the three calls only the second changes the pane: general is already current, and the
    // last repeats storage. That makes one signal.
    navigation.setPane(PreferencesPaneID::general);
    navigation.setPane(PreferencesPaneID::storage);
    navigation.setPane(PreferencesPaneID::storage);
    EXPECT_EQ(navigation.pane(), PreferencesPaneID::storage);
    EXPECT_EQ(spy.count(), 1);
}

TEST(AppearanceChoice, FourChoicesInOrderWithExactlyTheStoredOneSelected) {
    const char* identifiers[] = {"appearance.background.none", "appearance.background.aurora",
                                 "appearance.background.ocean", "appearance.background.jade"};
    const char* titles[] = {"No background", "Aurora", "Ocean", "Jade"};
    // Written without an alpha byte. QColor ignores alpha when built from a QRgb, so these compare
    // as opaque colors.
    const QRgb accents[] = {0xF47735, 0xB8A6F4, 0x68CBD0, 0x8FCDA1};
    // Runs the full list once for each background that could be stored, so the mark is checked on
    // every choice both selected and not selected.
    for (const AppBackground stored : allCases<AppBackground>()) {
        const std::vector<AppearanceChoice> choices = appearanceChoices(stored);
        // The arrays above have four elements each, so a longer list must stop here before it is
        // indexed.
        ASSERT_EQ(choices.size(), 4u);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            EXPECT_EQ(choices[i].identifier, QLatin1String(identifiers[i]));
            EXPECT_EQ(choices[i].title, QLatin1String(titles[i]));
            EXPECT_EQ(choices[i].accent, QColor(accents[i]));
            EXPECT_EQ(choices[i].selected, choices[i].theme == stored);
            EXPECT_EQ(choices[i].mark, choices[i].selected ? "checkmark.circle.fill" : "circle");
        }
    }
}

// The baseline in which an import may start: access is granted and importing is switched on, while
// syncing and maintenance keep their defaults. Tests change single fields of it.
MusicPaneInput ready() {
    MusicPaneInput input;
    input.isAuthorized = true;
    input.settings.importLibrary = true;
    return input;
}

// Each row after the first breaks one condition and leaves the other three holding, so a failure
// names the condition that was not respected.
TEST(MusicPaneState, ImportNowNeedsAllFourConditions) {
    const struct {
        const char* name;
        std::function<void(MusicPaneInput&)> change;
        bool enabled;
    } cases[] = {
        {"all hold", [](MusicPaneInput&) {}, true},
        {"import off", [](MusicPaneInput& i) { i.settings.importLibrary = false; }, false},
        {"no access", [](MusicPaneInput& i) { i.isAuthorized = false; }, false},
        {"syncing", [](MusicPaneInput& i) { i.isSyncing = true; }, false},
        {"maintaining", [](MusicPaneInput& i) { i.isMaintainingData = true; }, false},
    };
    for (const auto& c : cases) {
        MusicPaneInput input = ready();
        c.change(input);
        EXPECT_EQ(musicPaneState(input).importNowEnabled, c.enabled) << c.name;
    }
    // A running sync both blocks the button, as the table shows, and brings up the progress
    // display.
    MusicPaneInput syncing = ready();
    syncing.isSyncing = true;
    EXPECT_TRUE(musicPaneState(syncing).showsSyncProgress);
    EXPECT_FALSE(musicPaneState(ready()).showsSyncProgress);
}

// The country code is shown in capitals, so "Gb" becomes "GB", and a missing code and an empty one
// both give a dash. In the demo the connection text is replaced even though access is granted, but
// the country still appears.
TEST(MusicPaneState, ConnectionAndCountry) {
    const struct {
        bool authorized;
        std::optional<std::string> country;
        const char* connection;
        const char* shown;
        bool demo = false;
    } cases[] = {
        {true, "us", "Connected", "US"},
        {true, "Gb", "Connected", "GB"},
        {false, std::nullopt, "Not connected", "—"},
        {false, "", "Not connected", "—"},
        {true, "us", "Demo catalog, no account", "US", true},
    };
    for (const auto& c : cases) {
        MusicPaneInput input;
        input.isAuthorized = c.authorized;
        input.isDemo = c.demo;
        input.countryCode = c.country;
        const MusicPaneState state = musicPaneState(input);
        // The dash is outside Latin-1, so the expected texts are decoded as UTF-8.
        EXPECT_EQ(state.connection, QString::fromUtf8(c.connection));
        EXPECT_EQ(state.country, QString::fromUtf8(c.shown));
    }
}

TEST(MusicPaneState, ImportStatusRows) {
    // Two stages have counts here, but the row must take the one of the current stage: 1,234 for
    // albums, not the 9 for songs.
    LibraryImportRun albums{Date(0)};
    albums.stage = LibraryImportStage::albums;
    albums.counts[LibraryImportStage::albums] = 1234;
    albums.counts[LibraryImportStage::songs] = 9;
    // No count has been recorded for this stage, and the row then shows "0" instead of leaving the
    // value empty.
    LibraryImportRun artistsWithoutCount{Date(0)};
    artistsWithoutCount.stage = LibraryImportStage::identifyingArtists;
    // Running imports give a row with progress and a count; stopped and failed ones give a row
    // with a text alone. Completed and idle give no row at all.
    const struct {
        const char* name;
        LibraryImportStatus status;
        std::optional<ImportStatusRow> row;
    } cases[] = {
        {"running", LibraryImportStatus::running(albums), ImportStatusRow{true, "Importing albums", "1,234"}},
        {"running, no count", LibraryImportStatus::running(artistsWithoutCount),
         ImportStatusRow{true, "Identifying artists", "0"}},
        {"apple refused", LibraryImportStatus::failed(true, LibraryImportFailureCause::appleRequest),
         ImportStatusRow{false, QString::fromUtf8("Apple Music did not accept Lorvane’s request. Try again in a moment."), {}}},
        {"other failure", LibraryImportStatus::failed(false, LibraryImportFailureCause::unknown),
         ImportStatusRow{false, "Could not import", {}}},
        {"interrupted", LibraryImportStatus::interrupted(), ImportStatusRow{false, "Import stopped", {}}},
        {"closed", LibraryImportStatus::closedWhileImporting(),
         ImportStatusRow{false, "Lorvane closed during the import", {}}},
        {"completed", LibraryImportStatus::completed({}), std::nullopt},
        {"idle", LibraryImportStatus::idle(), std::nullopt},
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (const auto& c : cases) EXPECT_EQ(importStatusRow(c.status, us), c.row) << c.name;
    // The stages the table above leaves out, checked for their titles only.
    const LibraryImportStage stages[] = {LibraryImportStage::songs, LibraryImportStage::artists, LibraryImportStage::playlists};
    const char* titles[] = {"Importing songs", "Importing artists", "Importing playlists"};
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        LibraryImportRun run{Date(0)};
        run.stage = stages[i];
        EXPECT_EQ(importStatusRow(LibraryImportStatus::running(run), us)->title, QLatin1String(titles[i]));
    }
}

TEST(MusicPaneState, RatingRows) {
    // The same input is changed step by step through this test, so the order of the blocks
    // matters.
    MusicPaneInput input = ready();
    MusicPaneState state = musicPaneState(input);
    EXPECT_FALSE(state.hasPendingChanges);
    EXPECT_EQ(state.pendingChanges, "0");
    EXPECT_EQ(state.lastRatingSent, "Never");
    EXPECT_EQ(state.lastImport, "Never");
    EXPECT_TRUE(state.ratingSwitchesEnabled);
    EXPECT_FALSE(state.showsSandboxNotes);
    // Retry is available with zero changes pending; what turns it off is checked in the steps
    // below.
    EXPECT_TRUE(state.retryEnabled);

    // Changes are pending and also on their way, so the count shows while retry is off until the
    // sending ends.
    input.pendingRatingChanges = 2;
    input.isSendingRatings = true;
    state = musicPaneState(input);
    EXPECT_TRUE(state.hasPendingChanges);
    EXPECT_EQ(state.pendingChanges, "2");
    EXPECT_TRUE(state.showsSendingRatings);
    EXPECT_FALSE(state.retryEnabled);

    // Sending is cleared first, so that the missing access is the one reason left for retry to be
    // off.
    input.isSendingRatings = false;
    input.isAuthorized = false;
    EXPECT_FALSE(musicPaneState(input).retryEnabled);

    // Sandbox validation switches off both the rating switches and the listening-history setting,
    // and the notes appear alongside them.
    input.isSandboxValidation = true;
    state = musicPaneState(input);
    EXPECT_FALSE(state.ratingSwitchesEnabled);
    EXPECT_FALSE(state.listeningHistoryEnabled);
    EXPECT_TRUE(state.showsSandboxNotes);
}

// The off and on titles are the same ones the notice widget shows. For the on note only the "On. "
// prefix is fixed here, so its remaining wording can change without touching this test.
TEST(ListeningHistoryTexts, FollowTheSetting) {
    EXPECT_EQ(ListeningHistoryTexts::forSetting(false).title, "Lorvane listening stays separate from Apple Music");
    EXPECT_EQ(ListeningHistoryTexts::forSetting(false).note, "Off. New plays in Lorvane stay out of Apple Music listening history.");
    EXPECT_EQ(ListeningHistoryTexts::forSetting(true).title, "Lorvane listening may contribute to Apple Music history");
    EXPECT_TRUE(ListeningHistoryTexts::forSetting(true).note.startsWith("On. "));
}

// The last field of a row is true for the failed state alone. A changed folder is also a warning,
// but its sync is paused and the field stays false.
TEST(DataPaneState, StatusRowPerCloudState) {
    using tamsel::PreferencesStatus;
    const struct {
        UserCloudSyncState state;
        DataPaneStatus row;
    } cases[] = {
        {UserCloudSyncState::notConfigured, {PreferencesStatus::info, "Cloud sync is not enabled in this build.", false}},
        {UserCloudSyncState::waiting, {PreferencesStatus::waiting, "Waiting to sync with the sync folder", false}},
        {UserCloudSyncState::synchronized, {PreferencesStatus::good, "Last folder sync completed", false}},
        {UserCloudSyncState::failed, {PreferencesStatus::warning, "Not synced. Your data remains on this computer.", true}},
        {UserCloudSyncState::accountChanged,
         {PreferencesStatus::warning, "Sync folder changed. Sync is paused to protect your data.", false}},
    };
    // The row's title is the failure message, since the states have no printable name here.
    for (const auto& c : cases) EXPECT_EQ(dataPaneStatus(c.state), c.row) << c.row.title.toStdString();
}

TEST(DataPaneState, TheFolderInUseOrHowToChooseOne) {
    const std::optional<std::string> chosen = "/home/ada/Sync/Lorvane";
    EXPECT_EQ(dataPaneFolder(chosen, false).path, QStringLiteral("/home/ada/Sync/Lorvane"));
    EXPECT_TRUE(dataPaneFolder(chosen, false).note.isEmpty());
    // With no folder chosen the path is empty and the note takes its place, naming the environment
    // variable and the file through which a folder can be set.
    const DataPaneFolder none = dataPaneFolder(std::nullopt, false);
    EXPECT_FALSE(none.path);
    EXPECT_TRUE(none.note.contains(QStringLiteral("LORVANE_CLOUD_FOLDER"))) << none.note.toStdString();
    EXPECT_TRUE(none.note.contains(QStringLiteral("cloud-folder.json"))) << none.note.toStdString();
    // Outside the demo the sync note appears whether or not a folder has been chosen.
    for (const DataPaneFolder& syncing : {dataPaneFolder(chosen, false), none}) {
        // Stops before the optional is dereferenced on the next line.
        ASSERT_TRUE(syncing.syncNote);
        EXPECT_TRUE(syncing.syncNote->startsWith(QStringLiteral("Lorvane organization and listening history use your sync folder.")));
    }
    // The demo never syncs, whatever folder is chosen, and says nothing of what a sync would hold.
    EXPECT_FALSE(dataPaneFolder(chosen, true).path);
    EXPECT_EQ(dataPaneFolder(chosen, true).note, QStringLiteral("The demo keeps its data on this computer and never syncs."));
    EXPECT_FALSE(dataPaneFolder(chosen, true).syncNote);
}

TEST(DataPaneState, CountsInGridOrderWithGrouping) {
    // Every count gets a different number, so two cells that were swapped would show up. The two
    // large ones also test the grouping of thousands.
    UserDataCounts counts;
    counts.songs = 1234;
    counts.albums = 2;
    counts.artists = 3;
    counts.applePlaylists = 4;
    counts.localPlaylists = 5;
    counts.pins = 6;
    counts.liked = 7;
    counts.disliked = 8;
    counts.resting = 9;
    counts.history = 1000000;
    const DataPaneCounts grid = dataPaneCounts(counts, QLocale(QLocale::English, QLocale::UnitedStates));
    // Indexed by row, then cell, then title and value, in the order the grid is read from left to
    // right.
    const char* expected[5][2][2] = {
        {{"Songs", "1,234"}, {"Albums", "2"}},
        {{"Artists", "3"}, {"Apple playlists", "4"}},
        {{"Local playlists", "5"}, {"Pins", "6"}},
        {{"Liked", "7"}, {"Disliked", "8"}},
        {{"Resting", "9"}, {"Listening sessions", "1,000,000"}},
    };
    for (std::size_t row = 0; row < 5; ++row) {
        for (std::size_t cell = 0; cell < 2; ++cell) {
            EXPECT_EQ(grid[row][cell].title, QLatin1String(expected[row][cell][0]));
            EXPECT_EQ(grid[row][cell].value, QLatin1String(expected[row][cell][1]));
        }
    }
    // Zero counts still fill each cell with "0"; no cell is left blank.
    const DataPaneCounts empty = dataPaneCounts(UserDataCounts{}, QLocale::c());
    for (const auto& row : empty) {
        for (const auto& cell : row) EXPECT_EQ(cell.value, "0");
    }
}

TEST(StoragePaneState, FiguresBusyAndDisclosure) {
    // A default input stands for a cache that was never used: no bytes, no entries and no oldest
    // date, which reads "Never".
    StoragePaneInput input;
    StoragePaneState state = storagePaneState(input);
    EXPECT_EQ(state.cacheSize, "Zero KB");
    EXPECT_EQ(state.catalogEntries, "0");
    EXPECT_EQ(state.oldestEntry, "Never");
    EXPECT_FALSE(state.isBusy);
    EXPECT_EQ(state.disclosureSymbol, "chevron.right");

    // The total is the sum of both parts: 1,200,000 + 300,000 = 1,500,000 bytes, shown as 1.5 MB,
    // while the details list 1.2 MB and 300 KB separately.
    input.metrics.catalogBytes = 1'200'000;
    input.metrics.imageBytes = 300'000;
    input.showsDetails = true;
    state = storagePaneState(input);
    EXPECT_EQ(state.cacheSize, "1.5 MB");
    EXPECT_EQ(state.catalogCacheSize, "1.2 MB");
    EXPECT_EQ(state.imageCacheSize, "300 KB");
    EXPECT_EQ(state.disclosureSymbol, "chevron.down");

    // All four combinations: either activity alone is enough to make the pane busy.
    for (const auto& [maintaining, syncing, busy] : {std::tuple{false, false, false}, std::tuple{true, false, true},
                                                     std::tuple{false, true, true}, std::tuple{true, true, true}}) {
        input.isMaintainingData = maintaining;
        input.isSyncing = syncing;
        EXPECT_EQ(storagePaneState(input).isBusy, busy);
    }
}

// The typed word is compared as it stands, with no trimming and no change of case, so "RESET " and
// "reset" are refused. The right word is refused as well while data is being maintained or synced.
TEST(StoragePaneState, ResetNeedsExactlyTheWordAndAQuietModel) {
    const struct {
        const char* typed;
        bool maintaining;
        bool syncing;
        bool allowed;
    } cases[] = {
        {"RESET", false, false, true},  {"reset", false, false, false}, {"RESET ", false, false, false},
        {" RESET", false, false, false}, {"RESETS", false, false, false}, {"", false, false, false},
        {"RESET", true, false, false},  {"RESET", false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canResetAllData(QString::fromLatin1(c.typed), c.maintaining, c.syncing), c.allowed) << c.typed;
    }
}

// "Start over" says its deletions reach other computers only where the data syncs, and then names
// the user's sync folder, never a service of another desktop.
TEST(StoragePaneState, StartOverSaysWhereItsDeletionsGo) {
    // The word boundaries limit "Mac" and "device" to whole words, while the other names match
    // anywhere in the text. The match is case-sensitive.
    const QRegularExpression otherDesktop(QStringLiteral("iCloud|\\bMac\\b|\\bdevices?\\b|Finder|System Settings"));
    for (const bool syncs : {false, true}) {
        SCOPED_TRACE(syncs ? "syncs" : "nothing syncs");
        // The note, the confirmation sheet and the message after the reset are built separately,
        // so all three are held to the same rules.
        const QString texts[] = {startOverNote(syncs), resetSheetMessage(syncs),
                                 QString::fromStdString(DataMaintenance::resetDoneText(syncs))};
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(otherDesktop)) << text.toStdString();
            // Compared with the flag and not just expected to be true, so the word must also be
            // absent when nothing syncs. As a substring it covers "syncs" and "syncing" too.
            EXPECT_EQ(text.contains(QStringLiteral("sync")), syncs) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("through your sync folder")), syncs) << text.toStdString();
            // Required in both cases, because the data on this computer is deleted whether or not
            // it syncs.
            EXPECT_TRUE(text.contains(QStringLiteral("this computer"))) << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace preferences_state_test
}  // namespace lorvane
