// Row selection bound to the page it was made on, drag payloads and rubber-band gestures.
#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace page_selection_test {
namespace {

// Checks which rows count as selected, what a drag of a row carries and how a rubber-band gesture
// changes the selection. A selection belongs to the scope of the page it was made on, so
// enterScope has to run before a selection is set. Drags turn the selected rows into a payload in
// row order, and marquee calls work against a checkpoint that holds the scope and the selection
// from the start of the gesture.
class PageSelectionTest : public NavigationTest {
protected:
    PageSelectionTest() {
        page.setCurrentResource(resource("al", ResourceKind::album));
        page.setTracks({song("a"), song("b"), song("c"), song("d")});
    }

    static TrackSelectionID row(const std::string& raw) { return TrackSelectionID::track(id(raw)); }
    // Enters the scope first, so that the selection set afterwards belongs to the page open now.
    void select(std::initializer_list<std::string> raws) {
        selection.enterScope();
        TrackSelection chosen;
        for (const auto& raw : raws) chosen.selected.insert(row(raw));
        selection.setTrackSelection(chosen);
    }
    // The prefix "one:" tells a single-track payload from a list that happens to hold one track. A
    // payload that is neither, such as playlist entries, makes std::get throw and fails the test.
    static std::vector<std::string> dragged(const MusicDrag& drag) {
        if (const auto* one = std::get_if<MusicDrag::OneTrack>(&drag.payload)) return {"one:" + one->track.id.rawValue};
        std::vector<std::string> ids;
        for (const auto& track : std::get<MusicDrag::Tracks>(drag.payload).tracks) ids.push_back(track.id.rawValue);
        return ids;
    }

    PageSelection& selection = navigation.selection();
};

TEST_F(PageSelectionTest, ASelectionCountsOnlyOnItsOwnPage) {
    EXPECT_FALSE(selection.contains(song("a"), std::nullopt));
    select({"a", "b", "c"});
    EXPECT_TRUE(selection.contains(song("a"), std::nullopt));
    // Entering the same scope again keeps the selection.
    selection.enterScope();
    EXPECT_TRUE(selection.contains(song("b"), std::nullopt));

    navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    // enterScope has not run since the page changed, so contains itself must notice that the
    // selection was made elsewhere.
    EXPECT_FALSE(selection.contains(song("a"), std::nullopt));
    selection.enterScope();
    EXPECT_TRUE(selection.trackSelection().selected.empty());
    page.setBrowse(std::nullopt, BrowseCategory::all);
    page.setCurrentResource(resource("al", ResourceKind::album));
    // The album is open again, but entering the library scope had dropped its selection, and
    // returning does not bring it back.
    EXPECT_FALSE(selection.contains(song("a"), std::nullopt));
}

TEST_F(PageSelectionTest, DraggingSongRows) {
    select({"a", "b"});
    // Row c is not part of the selection, so it is dragged without a and b and becomes the anchor.
    EXPECT_EQ(dragged(selection.dragPayload(song("c"), std::nullopt, std::nullopt)), std::vector<std::string>{"c"});
    EXPECT_EQ(selection.trackSelection().anchor, row("c"));

    // The rows are chosen as d, a, b, but the payload follows the page: a, b, d.
    select({"d", "a", "b"});
    EXPECT_EQ(dragged(selection.dragPayload(song("d"), std::nullopt, std::nullopt)),
              (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(PageSelectionTest, ARowOutsideTheGivenOrderIsDraggedAloneAndLeavesTheSelection) {
    select({"a", "b"});
    const auto before = selection.trackSelection();
    // This order holds neither the dragged row nor the selected ones, so no list can be built from
    // it and the song goes as a single track.
    const std::vector<TrackSelectionID> order{row("x"), row("y")};
    EXPECT_EQ(dragged(selection.dragPayload(song("c"), std::nullopt, order)), std::vector<std::string>{"one:c"});
    EXPECT_EQ(selection.trackSelection(), before);
}

TEST_F(PageSelectionTest, DraggingOnALocalPlaylistPageCarriesItsEntries) {
    const UUID mixID = UUID::random();
    const LocalPlaylist mix = playlist(mixID, {song("x"), song("y"), song("x")});
    userData.snapshotValue.playlists = {mix};
    navigation.openPlaylist(mixID);
    selection.enterScope();
    // Song x is in the playlist twice, so its rows are selected by entry identifier. They are
    // given last first, and the payload still lists entry 0 before entry 2.
    selection.setTrackSelection({{TrackSelectionID::occurrence(mix.entries[2].id),
                                  TrackSelectionID::occurrence(mix.entries[0].id)},
                                 {}});
    const MusicDrag drag = selection.dragPayload(mix.entries[0].track, mix.entries[0].id, std::nullopt);
    EXPECT_EQ(drag, MusicDrag::playlistEntries({mix.entries[0].id, mix.entries[2].id}, mixID));

    // A row order that holds none of the page's rows would carry no entries: the dragged one goes alone.
    const std::vector<TrackSelectionID> foreign{TrackSelectionID::occurrence(UUID::random())};
    EXPECT_EQ(selection.dragPayload(mix.entries[1].track, mix.entries[1].id, foreign),
              MusicDrag::playlistEntries({mix.entries[1].id}, mixID));
}

TEST_F(PageSelectionTest, DraggingOnACatalogPlaylistPageWithNothingUsableDragsTheSongAlone) {
    page.setCurrentResource(resource("pl", ResourceKind::playlist));
    page.setTracks({song("x"), song("y")});
    const auto occurrences = navigation.list().trackOccurrences();
    const std::vector<TrackSelectionID> foreign{TrackSelectionID::occurrence(UUID::random())};
    // The foreign order leaves no usable row, which gives the single-track payload. With no order
    // given, the page's own rows are used and the same song travels as a list of one.
    EXPECT_EQ(selection.dragPayload(occurrences[1].track, occurrences[1].id, foreign),
              MusicDrag::track(occurrences[1].track));
    EXPECT_EQ(selection.dragPayload(occurrences[1].track, occurrences[1].id, std::nullopt),
              MusicDrag::tracks({occurrences[1].track}));
}

TEST_F(PageSelectionTest, RubberBand) {
    select({"a"});
    // Holds the state before the gesture, which restoreCheckpoint brings back below.
    const TrackSelectionCheckpoint checkpoint{page.scope(), selection.trackSelection()};
    const auto rows = selection.rowIDs();
    selection.applyMarquee({row("b"), row("c")}, rows, checkpoint);
    // The rows under the band replace the selection, so a is gone, and the anchor is the first of
    // them in row order.
    EXPECT_EQ(selection.trackSelection().selected, (std::unordered_set<TrackSelectionID>{row("b"), row("c")}));
    EXPECT_EQ(selection.trackSelection().anchor, row("b"));
    // The band shrinks. Each call sets the selection to the rows now covered instead of adding to
    // it, so c drops out.
    selection.applyMarquee({row("b")}, rows, checkpoint);
    EXPECT_EQ(selection.trackSelection().selected, std::unordered_set<TrackSelectionID>{row("b")});
    selection.applyMarquee({}, rows, checkpoint);
    EXPECT_TRUE(selection.trackSelection().selected.empty());
    selection.restoreCheckpoint(checkpoint);
    EXPECT_EQ(selection.trackSelection(), checkpoint.selection);

    // This scope is not the open page's, so both calls below must leave the selection alone.
    // Restoring this checkpoint would otherwise clear it.
    const TrackSelectionCheckpoint elsewhere{"browse::none:songs", TrackSelection{}};
    selection.applyMarquee({row("d")}, rows, elsewhere);
    selection.restoreCheckpoint(elsewhere);
    EXPECT_EQ(selection.trackSelection(), checkpoint.selection);
}

TEST_F(PageSelectionTest, RowsBeyondTheShownLimitAreRows) {
    std::vector<Track> many;
    for (int i = 0; i < 70; ++i) many.push_back(song(std::to_string(i)));
    page.setTracks(many);
    // All 70 come back without the list limit being raised, so row order covers songs that are not
    // shown yet.
    EXPECT_EQ(selection.rowIDs().size(), 70u);
}

}  // namespace
}  // namespace page_selection_test
}  // namespace lorvane::testing
