// The discovery texts and the discovery block's state table with its chip roots, in case tables
// without widgets.
#include <gtest/gtest.h>

#include <set>

#include "Lorvane/screens/DiscoveryHomeState.h"
#include "Lorvane/screens/DiscoveryTexts.h"

namespace lorvane {
namespace discovery_states_test {
namespace {

using Key = DiscoveryTextKey;
using Phase = DiscoveryHomeState::Phase;
using Main = DiscoveryHomeState::Main;

// Walks the keys as plain integers from 0 up to discoveryTextCount, which works only while the
// enum's values run from 0 without gaps and the count matches them.
TEST(DiscoveryTexts, EveryKeyHasItsOwnText) {
    std::set<std::string> texts;
    for (int key = 0; key < discoveryTextCount; ++key) {
        const std::string text = discoveryText(Key(key));
        EXPECT_FALSE(text.empty()) << key;
        // The set drops duplicates, so two keys with the same text leave it smaller than the count
        // and fail the size check below.
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size_t(discoveryTextCount));
    EXPECT_EQ(std::string(discoveryText(Key::pinArtistsHint)),
              "Pin artists to open new paths. Your Apple Music favorites stay unchanged.");
}

TEST(DiscoveryTexts, TheFooterHasAMiddleDotAndLoadingOneEllipsis) {
    // Compared character by character: exactly one space stands on each side of the dot.
    EXPECT_EQ(discoveryString(Key::selectedByFooter),
              QStringLiteral("Selected by Lorvane ") + QChar(0x00B7) + QStringLiteral(" Content from Apple Music"));
    // The ending is the single character U+2026; three full stops in its place would fail.
    EXPECT_EQ(discoveryString(Key::loadingRecommendations),
              QStringLiteral("Loading recommendations") + QChar(0x2026));
}

// Names go in literally, even when they hold characters that look like a placeholder. In the last
// case, a fill that looked for "%@" again in text already filled would put "Two" inside the first
// name instead of after "to".
TEST(DiscoveryTexts, NamesFillThePlaceholdersAsWritten) {
    const struct {
        Key key;
        QStringList names;
        const char* shown;
    } cases[] = {
        {Key::exploreArtist, {"AC/DC"}, "Explore AC/DC"},
        {Key::exploreArtist, {"100%@ Pure"}, "Explore 100%@ Pure"},
        {Key::viaArtist, {"Simon & Garfunkel"}, "Via Simon & Garfunkel"},
        {Key::viaArtist, {"%@"}, "Via %@"},
        {Key::showConnection, {"%@ One", "Two"}, "Show the connection from %@ One to Two"},
    };
    for (const auto& c : cases) EXPECT_EQ(discoveryString(c.key, c.names), QString(c.shown)) << c.shown;
}

// Each row names only the inputs it sets and leaves the others at their defaults. Missing roots
// outrank both loading and failure: with suggestions but no roots, the main part is the empty
// state in the loading, failed and ready phases alike.
TEST(DiscoveryHome, StateTable) {
    using In = DiscoveryHomeState::Inputs;
    const struct {
        const char* name;
        In in;
        bool shown, spinner;
        // While loading, the status depends on whether suggestions are already held:
        // loadingRecommendations without them, updatingSelection with them. The other rows expect
        // universeSubtitle.
        Key status;
        Main main;
        // Empty means that no notice is expected. A failure with roots gives loadFailed when
        // nothing was suggested and updateFailed when older suggestions are still there; without
        // roots it gives none.
        std::optional<Key> notice;
        // In the shown rows, chips go with Main::content. noNewPaths is expected just for roots
        // with nothing suggested while idle, and keepsHeight just for the first load with nothing
        // to show yet.
        bool chips, albums, playlists, noNewPaths, keepsHeight;
    } cases[] = {
        {"neither authorized nor sample", {.phase = Phase::ready, .hasSuggestions = true, .hasRoots = true}, false,
         false, Key::universeSubtitle, Main::content, {}, false, false, false, false, false},
        {"loading, nothing yet", {.allowed = true, .phase = Phase::loading, .hasRoots = true}, true, true,
         Key::loadingRecommendations, Main::placeholder, {}, false, false, false, false, true},
        {"loading over kept suggestions",
         {.allowed = true, .phase = Phase::loading, .hasSuggestions = true, .hasRoots = true, .visibleSuggestions = 3,
          .visibleAlbums = 2, .visiblePlaylists = 1},
         true, true, Key::updatingSelection, Main::content, {}, true, true, true, false, false},
        {"loading with suggestions, no roots", {.allowed = true, .phase = Phase::loading, .hasSuggestions = true}, true,
         true, Key::updatingSelection, Main::emptyState, {}, false, false, false, false, false},
        {"failed without suggestions", {.allowed = true, .phase = Phase::failed, .hasRoots = true}, true, false,
         Key::universeSubtitle, Main::failure, Key::loadFailed, false, false, false, false, false},
        {"failed with suggestions and roots",
         {.allowed = true, .phase = Phase::failed, .hasSuggestions = true, .hasRoots = true, .visibleSuggestions = 1,
          .visibleAlbums = 1},
         true, false, Key::universeSubtitle, Main::content, Key::updateFailed, true, true, false, false, false},
        {"failed with suggestions, no roots", {.allowed = true, .phase = Phase::failed, .hasSuggestions = true}, true,
         false, Key::universeSubtitle, Main::emptyState, {}, false, false, false, false, false},
        {"ready without roots", {.allowed = true, .phase = Phase::ready, .hasSuggestions = true}, true, false,
         Key::universeSubtitle, Main::emptyState, {}, false, false, false, false, false},
        {"idle with roots and nothing suggested", {.allowed = true, .phase = Phase::idle, .hasRoots = true}, true,
         false, Key::universeSubtitle, Main::content, {}, true, false, false, true, false},
        {"a root with only playlists",
         {.allowed = true, .phase = Phase::ready, .hasSuggestions = true, .hasRoots = true, .visibleSuggestions = 2,
          .visiblePlaylists = 2},
         true, false, Key::universeSubtitle, Main::content, {}, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        const auto state = DiscoveryHomeState::of(c.in);
        EXPECT_EQ(state.shown, c.shown) << c.name;
        // A hidden block is checked for nothing else, so the remaining expectations in its row are
        // fillers.
        if (!c.shown) continue;
        EXPECT_EQ(state.spinner, c.spinner) << c.name;
        EXPECT_EQ(state.status, c.status) << c.name;
        EXPECT_EQ(state.main, c.main) << c.name;
        EXPECT_EQ(state.notice, c.notice) << c.name;
        EXPECT_EQ(state.chips, c.chips) << c.name;
        EXPECT_EQ(state.albumRow, c.albums) << c.name;
        EXPECT_EQ(state.playlistRow, c.playlists) << c.name;
        EXPECT_EQ(state.noNewPaths, c.noNewPaths) << c.name;
        EXPECT_EQ(state.keepsHeight, c.keepsHeight) << c.name;
    }
}

// The id doubles as the artist's name, so a test can tell roots apart by one string.
DiscoveryRoot root(const std::string& id, bool enabled = true) {
    return DiscoveryRoot{.artist = DiscoveryArtist{.id = id, .name = id}, .enabled = enabled};
}

// The root made here is enabled for every id, "b" included, although the test below lists "b" as
// disabled.
DiscoverySuggestion suggestionOf(const std::string& rootID) {
    DiscoverySuggestion suggestion;
    suggestion.root = root(rootID);
    return suggestion;
}

// "b" has a suggestion but is disabled in the list of roots, and "c" is enabled but has no
// suggestion, so only "a" and "d" get chips.
TEST(DiscoveryHome, AChipOnlyForAnEnabledRootWithSuggestions) {
    const std::vector<DiscoveryRoot> roots{root("a"), root("b", false), root("c"), root("d")};
    // The suggestions name "d" before "a", while the chips are expected as "a", "d": their order
    // follows the roots, not the suggestions.
    const std::vector<DiscoverySuggestion> suggestions{suggestionOf("d"), suggestionOf("b"), suggestionOf("a")};
    std::vector<std::string> chips;
    for (const auto& chip : DiscoveryHomeState::chipRoots(roots, suggestions)) chips.push_back(chip.artist.id);
    EXPECT_EQ(chips, (std::vector<std::string>{"a", "d"}));
}

}  // namespace
}  // namespace discovery_states_test
}  // namespace lorvane
