// The now-playing merge: the queue's track keeps what it has, the player's song fills gaps
// first, then what the last refresh knew of the same track.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/playback/PlaybackTrackMetadata.h"

namespace lorvane {
namespace playback_track_metadata_test {
namespace {

using fixtures::catalogSong;

// Merges a base track with a second description of the same song, and optionally with an earlier
// one, and checks which source each field comes from. A field set in the base stays, so the title
// and the length of 100 survive the other values, while the missing album and artwork are taken
// from the detail. The earlier track counts only when its id matches.
TEST(PlaybackTrackMetadataTest, FillsOnlyWhatTheBaseLacksDetailFirst) {
    Track base(Track::Parts{.id = catalogSong("1"), .title = "Mine", .artist = "Me", .duration = 100});
    Track detail(Track::Parts{.id = catalogSong("1"),
                              .title = "Theirs",
                              .album = "Their Album",
                              .duration = 99,
                              .artworkURL = URL::make("https://is1.mzstatic.com/a.jpg")});
    Track merged = PlaybackTrackMetadata::merged(base, detail, std::nullopt);
    EXPECT_EQ(merged.title, "Mine");
    EXPECT_EQ(merged.album, "Their Album");
    EXPECT_EQ(merged.duration, 100);
    EXPECT_EQ(merged.artworkURL, detail.artworkURL);
    EXPECT_EQ(merged.id, base.id);
}

TEST(PlaybackTrackMetadataTest, EarlierKnowledgeSurvivesOnlyForTheSameTrack) {
    Track base(Track::Parts{.id = catalogSong("1"), .title = "Mine"});
    // The list is empty but set, and the checks below ask only whether it is present: an empty
    // list is knowledge to keep, unlike no list.
    Track earlier(Track::Parts{.id = catalogSong("1"), .creditedArtists = std::vector<MusicResource>{}});
    Track other = earlier;
    other.id = catalogSong("2");
    Track detail(Track::Parts{.id = catalogSong("1"), .isrc = "USABC"});
    EXPECT_TRUE(PlaybackTrackMetadata::merged(base, detail, earlier).creditedArtists);
    // Only the id differs from the merge above, so the lost artists are due to it alone; the
    // detail's code still arrives.
    EXPECT_FALSE(PlaybackTrackMetadata::merged(base, detail, other).creditedArtists);
    EXPECT_EQ(PlaybackTrackMetadata::merged(base, detail, other).isrc, "USABC");
}

}  // namespace
}  // namespace playback_track_metadata_test
}  // namespace lorvane
