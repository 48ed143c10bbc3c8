// Counting a library's artwork URLs by kind of address, and which scheme names are recorded.
#include <gtest/gtest.h>

#include "LorvaneCore/artwork/ArtworkInventory.h"

namespace lorvane {
namespace artwork_inventory_test {
namespace {

std::optional<URL> url(const char* text) {
    auto made = URL::make(text);
    EXPECT_TRUE(made) << text;
    return made;
}

TEST(ArtworkInventoryTest, CountsEachKindOfAddressAndRecordsNativeSchemesLowerCased) {
    const ArtworkInventory inventory = ArtworkInventory::of(
        {std::nullopt, url("https://is1.mzstatic.com/a.jpg"), url("http://is1.mzstatic.com/a.jpg"),
         url("MusicKit://artwork/1"), url("https://example.com/a.jpg"), url("https://is1.mzstatic.com:8443/a.jpg"),
         url("file:///Users/me/a.jpg"), url("musickit://artwork/2")},
        ArtworkTrust{});

    EXPECT_EQ(inventory.total, 8);
    EXPECT_EQ(inventory.missing, 1);
    EXPECT_EQ(inventory.trustedHTTPS, 1);
    EXPECT_EQ(inventory.otherHTTPS, 2);
    EXPECT_EQ(inventory.http, 1);
    EXPECT_EQ(inventory.file, 1);
    EXPECT_EQ(inventory.other, 2);
    EXPECT_EQ(inventory.nativeSchemes, (std::map<std::string, int>{{"musickit", 2}}));
}

TEST(ArtworkInventoryTest, StrangeSchemesCountAsOtherWithoutBeingRecorded) {
    const std::string longest(40, 'a');
    const std::string tooLong(41, 'a');
    const ArtworkInventory inventory = ArtworkInventory::of(
        {url((longest + ":x").c_str()), url((tooLong + ":x").c_str()), url("a.b+c-d:x")}, ArtworkTrust{});
    EXPECT_EQ(inventory.other, 3);
    EXPECT_EQ(inventory.nativeSchemes, (std::map<std::string, int>{{longest, 1}, {"a.b+c-d", 1}}));

    EXPECT_TRUE(ArtworkInventory::hasInvalidSchemeCharacter("music_kit"));
    EXPECT_TRUE(ArtworkInventory::hasInvalidSchemeCharacter("Music"));
    EXPECT_TRUE(ArtworkInventory::hasInvalidSchemeCharacter("müsic"));
    EXPECT_FALSE(ArtworkInventory::hasInvalidSchemeCharacter(""));
}

}  // namespace
}  // namespace artwork_inventory_test
}  // namespace lorvane
