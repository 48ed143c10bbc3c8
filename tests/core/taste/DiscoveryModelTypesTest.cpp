// The discovery value types: candidate identities, set equality and hashing, optional keys and
// unknown raw texts in their JSON forms.
#include <string>

#include <gtest/gtest.h>

#include "LorvaneCore/taste/DiscoveryCandidate.h"
#include "LorvaneCore/taste/DiscoveryExposure.h"
#include "LorvaneCore/taste/DiscoveryRoot.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"

namespace lorvane {
namespace discovery_model_types_test {
namespace {

// An album and a playlist may share an id, so the kind is part of the identity. Exclusions,
// exposures and the merging of repeated suggestions all use this text.
TEST(DiscoveryModelTypes, CandidateIdentityNamesKindAndID) {
    DiscoveryCandidate album;
    album.id = "123";
    auto playlist = album;
    playlist.kind = DiscoveryCandidate::Kind::playlist;
    EXPECT_EQ(album.identity(), "album:123");
    EXPECT_EQ(playlist.identity(), "playlist:123");
    EXPECT_NE(album, playlist);
}

// The ids go in by different orders on purpose. Equal candidates must hash alike or hashed
// containers would miss them, so the hash may not depend on the order of insertion or iteration.
TEST(DiscoveryModelTypes, KnownTracksCompareAndHashAsASet) {
    DiscoveryCandidate a;
    a.knownTrackIDs.insert("1");
    a.knownTrackIDs.insert("2");
    a.knownTrackIDs.insert("3");
    DiscoveryCandidate b;
    b.knownTrackIDs.insert("3");
    b.knownTrackIDs.insert("1");
    b.knownTrackIDs.insert("2");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<DiscoveryCandidate>{}(a), std::hash<DiscoveryCandidate>{}(b));
}

// Absent optional keys decode to empty and are left out again when encoding, not written as null.
// The known tracks are written sorted: "b","a" comes back as "a","b", so equal sets give the same
// text.
TEST(DiscoveryModelTypes, OptionalKeysStayOutAndUnknownTextsFail) {
    const std::string text =
        R"({"id":"1","title":"T","artist":{"id":"7","name":"N"},"rootID":"7","kind":"album","playable":true,"knownTrackIDs":["b","a"]})";
    const auto candidate = json::decodeText<DiscoveryCandidate>(text);
    EXPECT_FALSE(candidate.relatedTo);
    EXPECT_FALSE(candidate.contentDate);
    EXPECT_EQ(json::encodeText(candidate),
              R"({"id":"1","title":"T","artist":{"id":"7","name":"N"},"rootID":"7","kind":"album","playable":true,"knownTrackIDs":["a","b"]})");

    // An exposure with nothing but a date is refused, as is a root whose origin text is unknown;
    // neither falls back to a default.
    EXPECT_THROW(json::decodeText<DiscoveryExposure>(R"({"date":1})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<DiscoveryRoot>(R"({"artist":{"id":"1","name":"A"},"origin":"favorite","enabled":true})"),
                 json::DecodingError);

    // Both numbers, 21.5 and -0.25, are exact in binary, so the round trip can be compared for
    // plain equality.
    const DiscoverySuggestion suggestion{candidate, DiscoveryRoot{{"7", "N"}, DiscoveryRoot::Origin::importedFavorite, true},
                                         21.5, DiscoverySuggestion::Freshness::unknown, -0.25};
    EXPECT_EQ(json::decodeText<DiscoverySuggestion>(json::encodeText(suggestion)), suggestion);
}

}  // namespace
}  // namespace discovery_model_types_test
}  // namespace lorvane
