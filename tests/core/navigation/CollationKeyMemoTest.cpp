// The memo of collation keys and the song lists read through positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../CoreFixtures.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/navigation/BrowseTrackList.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"

namespace lorvane {
namespace collation_key_memo_test {
namespace {

TEST(CollationKeyMemoTest, AnswersTheCollatorsKeyAndKeepsKeysInPlaceWhileItGrows) {
    CollationKeyMemo memo;
    std::vector<std::string> texts{"", "Émile", "emile", "Track 10", std::string(70'000, 'x')};
    for (int i = 0; i < 3000; ++i) texts.push_back("Song " + std::to_string(i));
    // This view points at the key held by the memo, not at a copy, so it stays readable only if
    // the memo never moves stored keys as it grows.
    const std::string_view first = memo.key(texts[1]);
    for (const std::string& text : texts) EXPECT_EQ(memo.key(text), text::collationKey(text)) << text.size();
    // All 3005 texts differ, and "Émile" and "emile" count as two entries even though they sort
    // alike.
    EXPECT_EQ(memo.size(), texts.size());
    // Thousands of texts later the first key still reads as it did.
    EXPECT_EQ(first, text::collationKey("Émile"));
    // The text is a fresh string here, so equal addresses show that the lookup goes by content and
    // hands back the stored key.
    EXPECT_EQ(memo.key("Émile").data(), first.data());
}

TEST(CollationKeyMemoTest, APlaceRemembersItsLastTextButAnswersForTheTextAsked) {
    CollationKeyMemo memo;
    struct Ask {
        std::string text;
        std::size_t at;
    };
    // The second value is a place that remembers the text last asked there. Place 0 goes from
    // "Blue" to "Green" and back, then to "Red", and must not answer with a stale key. Places far
    // out, up to capacity itself, still answer correctly. Three different texts make three
    // entries.
    const Ask asks[] = {{"Blue", 0}, {"Red", 1}, {"Blue", 0}, {"Green", 0}, {"Blue", 0},
                        {"Red", 0},  {"Red", 5'000}, {"Blue", 1}, {"Blue", CollationKeyMemo::capacity}};
    for (const Ask& ask : asks) EXPECT_EQ(memo.key(ask.text, ask.at), text::collationKey(ask.text)) << ask.text;
    EXPECT_EQ(memo.size(), 3u);
}

TEST(BrowseTrackListTest, ReadsTheSourceAtItsPositionsWithoutCopying) {
    const std::vector<Track> source{fixtures::track(fixtures::catalogSong("a"), "A"),
                                    fixtures::track(fixtures::catalogSong("b"), "B"),
                                    fixtures::track(fixtures::catalogSong("c"), "C")};
    const std::vector<std::uint32_t> positions{2, 0};
    const BrowseTrackList list(source, positions);
    ASSERT_EQ(list.size(), 2u);
    // Addresses are compared, not values: the list refers to the tracks in source, so source has
    // to outlive it and stay in place.
    EXPECT_EQ(&list[0], &source[2]);
    EXPECT_EQ(&list.front(), &source[2]);
    EXPECT_EQ(&*std::next(list.begin()), &source[0]);
    EXPECT_EQ(list.copied(), (std::vector<Track>{source[2], source[0]}));
    const auto found = std::find_if(list.begin(), list.end(), [](const Track& t) { return t.title == "A"; });
    // Iterator distance counts places in the list. "A" is at index 0 in source but second in the
    // list, since the positions are 2, 0.
    EXPECT_EQ(found - list.begin(), 1);

    // Without positions the list covers the whole source in its own order.
    const BrowseTrackList whole(source);
    EXPECT_EQ(whole.copied(), source);
    EXPECT_TRUE(BrowseTrackList().empty());
}

}  // namespace
}  // namespace collation_key_memo_test
}  // namespace lorvane
