// Pinning, unpinning and the artwork refresh of pinned library playlists.
#include <gtest/gtest.h>

#include <unordered_map>

#include "../CoreFixtures.h"
#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/model/PinList.h"

namespace lorvane {
namespace pin_list_test {
namespace {

// The shape of the playlist artwork index's keys: an id with its playlist source.
struct CoverIdentity {
    // Both fields count for equality, so one id under two sources makes two separate keys.
    ResourceID id;
    std::optional<LibraryPlaylistSource> source;
    bool operator==(const CoverIdentity&) const = default;
};

// Combines the same two fields that equality compares, so equal keys hash alike, as
// `std::unordered_map` requires.
struct CoverIdentityHash {
    std::size_t operator()(const CoverIdentity& identity) const {
        return Hasher().combine(identity.id).combine(identity.source).finalize();
    }
};

MusicResource libraryPlaylist(std::string raw, std::optional<LibraryPlaylistSource> source) {
    MusicResource resource = fixtures::resource(ResourceID{std::move(raw), ResourceKind::playlist, ResourceOrigin::library});
    resource.playlistSource = source;
    return resource;
}

TEST(PinList, PinTestAndUnpinEveryCopy) {
    const MusicResource a = fixtures::album("a");
    const MusicResource b = fixtures::album("b");
    // Pinning appends without looking for an earlier pin of the same resource. After a, b, a the
    // list holds three pins, and each copy of a keeps its own date.
    std::vector<PinnedResource> pins = PinList::pin(a, Date(1), {});
    pins = PinList::pin(b, Date(2), pins);
    pins = PinList::pin(a, Date(3), pins);
    ASSERT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins.back(), (PinnedResource{a, Date(3)}));
    EXPECT_TRUE(PinList::isPinned(a.id, pins));
    // An id with the library origin must not count as the pinned album, although its raw value is
    // "a" too.
    EXPECT_FALSE(PinList::isPinned(ResourceID{"a", ResourceKind::album, ResourceOrigin::library}, pins));

    // One call takes out both copies of a, and b stays with its original date.
    const auto unpinned = PinList::unpin(a.id, pins);
    EXPECT_EQ(unpinned, (std::vector<PinnedResource>{{b, Date(2)}}));
}

TEST(PinList, ApplyingArtworkMatchesIdAndPlaylistSource) {
    const auto source = LibraryPlaylistSource::appleMusicAPI;
    const URL cover = *URL::make("https://is1.mzstatic.com/cover.jpg");
    // The first two pins share one id and differ only in their source, so matching by id alone
    // would wrongly give both the cover.
    const std::vector<PinnedResource> pins{
        {libraryPlaylist("p.1", source), Date(5)},
        {libraryPlaylist("p.1", std::nullopt), Date(6)},
        {fixtures::album("x"), Date(7)},
    };
    // The only key names a source, so it fits the first pin and not the one without a source.
    const std::unordered_map<CoverIdentity, URL, CoverIdentityHash> covers{
        {CoverIdentity{pins[0].resource.id, source}, cover},
    };
    const auto updated = PinList::applyingArtwork(pins, covers);
    ASSERT_EQ(updated.size(), 3u);
    EXPECT_EQ(updated[0].resource.artworkURL, cover);
    // The refresh replaces the artwork and must leave the pin date alone. Pins without a cover
    // come back unchanged and in place.
    EXPECT_EQ(updated[0].pinnedAt, Date(5));
    EXPECT_EQ(updated[1], pins[1]);
    EXPECT_EQ(updated[2], pins[2]);
}

}  // namespace
}  // namespace pin_list_test
}  // namespace lorvane
