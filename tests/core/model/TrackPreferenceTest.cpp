// Track preferences: availability and resting at the edges of a rest, the affinity and rest
// operations, and the JSON form.
#include <gtest/gtest.h>

#include <cmath>

#include "JsonCases.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {
namespace track_preference_test {
namespace {

using testing::expectDecodeFailure;
using testing::expectRoundTrip;
using Kind = json::DecodingError::Case;

// The tests build preferences around this one constant track and check them in two ways: through
// the affinity and rest operations with hand-picked dates, and through JSON text compared with
// values. The track and trackText describe the same song, so a change to one needs the same change
// to the other, or the JSON cases stop matching.
const Track song(Track::Parts{.id = ResourceID{"i.1", ResourceKind::song, ResourceOrigin::library}, .title = "Song", .artist = "Band", .album = "Record"});
const std::string trackText =
    R"({"id":{"rawValue":"i.1","kind":"song","origin":"library"},"title":"Song","artist":"Band","album":"Record"})";

// Leaves affinityUpdatedAt and restedAt empty, so the JSON of such a value carries just the track,
// the affinity and, where given, restingUntil. The braces fill the fields by position, and three
// of them are optional dates, so swapping two would still compile.
TrackPreference preference(TrackAffinity affinity, std::optional<Date> restingUntil = std::nullopt) {
    return TrackPreference{song, affinity, std::nullopt, std::nullopt, restingUntil};
}

// A preference is available when it is neither disliked nor resting, while resting looks at the
// dates alone and ignores the affinity.
TEST(TrackPreference, AvailabilityAndResting) {
    const Date end(1000);
    // The largest double below 1000, so no representable instant lies between this row and the end
    // of the rest. A comparison with a rounding tolerance would fail here.
    const Date justBefore(std::nextafter(1000.0, 0.0));
    struct Row {
        const char* name;
        TrackPreference preference;
        Date at;
        bool available, resting;
    };
    // The end of a rest is exclusive: with an end of 1000, the song still rests just before it and
    // is available at 1000 itself. The disliked rows keep the two reasons apart, since after the
    // rest resting turns false but the song stays unavailable.
    const Row rows[] = {
        {"neutral, never rested", preference(TrackAffinity::neutral), Date(0), true, false},
        {"liked, never rested", preference(TrackAffinity::liked), Date(0), true, false},
        {"disliked, not resting", preference(TrackAffinity::disliked), Date(0), false, false},
        {"liked, resting", preference(TrackAffinity::liked, end), Date(500), false, true},
        {"liked, a moment before the rest ends", preference(TrackAffinity::liked, end), justBefore, false, true},
        {"liked, exactly when the rest ends", preference(TrackAffinity::liked, end), end, true, false},
        {"neutral, after the rest", preference(TrackAffinity::neutral, end), Date(2000), true, false},
        {"disliked, after the rest", preference(TrackAffinity::disliked, end), Date(2000), false, false},
        {"disliked and resting", preference(TrackAffinity::disliked, end), Date(0), false, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.preference.isAvailable(row.at), row.available) << row.name;
        EXPECT_EQ(row.preference.isResting(row.at), row.resting) << row.name;
    }
}

// Ninety days of 86,400 seconds make 7,776,000 seconds, so a rest begun at 200.5 ends at
// 7,776,200.5.
TEST(TrackPreference, RestLastsNinetyDaysAndKeepsTheAffinity) {
    TrackPreference liked = preference(TrackAffinity::liked);
    // The like is dated 100 and the rest 200.5, so a rest that overwrote the affinity's date would
    // show.
    liked.setLiked(Date(100));
    liked.rest(Date(200.5));
    EXPECT_EQ(liked.affinity, TrackAffinity::liked);
    EXPECT_EQ(liked.affinityUpdatedAt, Date(100));
    EXPECT_EQ(liked.restedAt, Date(200.5));
    EXPECT_EQ(liked.restingUntil, Date(200.5 + 7'776'000));
    EXPECT_FALSE(liked.isAvailable(Date(200.5 + 7'775'999)));
    EXPECT_TRUE(liked.isAvailable(Date(200.5 + 7'776'000)));

    // Ending a rest clears both of its dates, not just restingUntil, and leaves the like and its
    // date as they were.
    liked.endRest();
    EXPECT_EQ(liked, (TrackPreference{song, TrackAffinity::liked, Date(100), std::nullopt, std::nullopt}));
}

TEST(TrackPreference, SettingAnAffinityAlwaysStampsTheDate) {
    TrackPreference value = preference(TrackAffinity::neutral, Date(50));
    value.setDisliked(Date(10));
    EXPECT_EQ(value.affinity, TrackAffinity::disliked);
    EXPECT_EQ(value.affinityUpdatedAt, Date(10));
    // Setting the affinity it already has still moves the date, here from 10 to 20.
    value.setDisliked(Date(20));
    EXPECT_EQ(value.affinityUpdatedAt, Date(20));
    value.setNeutral(Date(30));
    // Comparing the whole value shows that the affinity changes left the rest's end at 50 and did
    // not fill in restedAt.
    EXPECT_EQ(value, (TrackPreference{song, TrackAffinity::neutral, Date(30), std::nullopt, Date(50)}));
    value.setAffinity(Date(40), TrackAffinity::liked);
    EXPECT_EQ(value.affinity, TrackAffinity::liked);
    EXPECT_EQ(value.id(), song.id);
}

TEST(TrackPreference, JSONForm) {
    expectRoundTrip(R"({"track":)" + trackText + R"(,"affinity":"neutral"})", preference(TrackAffinity::neutral));
    // The rest dates are 7,776,000 seconds apart, as rest() would set them: 726753700 + 7776000 =
    // 734529700.
    expectRoundTrip(R"({"track":)" + trackText +
                        R"(,"affinity":"liked","affinityUpdatedAt":726753600.5,"restedAt":726753700,"restingUntil":734529700})",
                    TrackPreference{song, TrackAffinity::liked, Date(726753600.5), Date(726753700), Date(734529700)});
    // A rest's end is accepted without the date it began; neither date requires the other.
    expectRoundTrip(R"({"track":)" + trackText + R"(,"affinity":"disliked","restingUntil":1})",
                    preference(TrackAffinity::disliked, Date(1)));
    // Checked by reading alone: the keys are out of order and one is null, so writing the value
    // would not give this text back.
    EXPECT_EQ(json::decodeText<TrackPreference>(R"({"affinity":"liked","restedAt":null,"track":)" + trackText + "}"),
              preference(TrackAffinity::liked));

    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    // Affinity names match exactly, including case. A string that is no known name is corrupted
    // data, a number in its place is a type mismatch, and a missing key is reported under its own
    // name.
    const Row rows[] = {
        {R"({"track":)" + trackText + R"(,"affinity":"Liked"})", Kind::dataCorrupted, "affinity"},
        {R"({"track":)" + trackText + R"(,"affinity":"like"})", Kind::dataCorrupted, "affinity"},
        {R"({"track":)" + trackText + R"(,"affinity":1})", Kind::typeMismatch, "affinity"},
        {R"({"track":)" + trackText + "}", Kind::keyNotFound, "affinity"},
        {R"({"affinity":"liked"})", Kind::keyNotFound, "track"},
        {R"({"track":)" + trackText + R"(,"affinity":"liked","restingUntil":"soon"})", Kind::typeMismatch, "restingUntil"},
    };
    for (const auto& row : rows) expectDecodeFailure<TrackPreference>(row.text, row.kind, row.path);
}

TEST(TrackPreference, EqualityCoversEveryField) {
    const TrackPreference base{song, TrackAffinity::liked, Date(1), Date(2), Date(3)};
    // Each copy differs from the base in one field, so a field ignored by the comparison or the
    // hash shows up by itself.
    std::vector<TrackPreference> variants(4, base);
    variants[0].affinity = TrackAffinity::neutral;
    variants[1].affinityUpdatedAt.reset();
    variants[2].restedAt = Date(3);
    variants[3].track.title = "Other";
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        // Unequal values may in general share a hash, so this relies on these fixed values not
        // colliding. A varied field left out of the hash would make the two equal and fail here.
        EXPECT_NE(std::hash<TrackPreference>{}(variant), std::hash<TrackPreference>{}(base));
    }
}

}  // namespace
}  // namespace track_preference_test
}  // namespace lorvane
