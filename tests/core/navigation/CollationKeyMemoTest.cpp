// The memo of collation keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"

namespace lorvane {
namespace {

TEST(CollationKeyMemoTest, AnswersTheCollatorsKeyAndKeepsKeysInPlaceWhileItGrows) {
    CollationKeyMemo memo;
    std::vector<std::string> texts{"", "Émile", "emile", "Track 10", std::string(70'000, 'x')};
    for (int i = 0; i < 3000; ++i) texts.push_back("Song " + std::to_string(i));
    const std::string_view first = memo.key(texts[1]);
    for (const std::string& text : texts) EXPECT_EQ(memo.key(text), text::collationKey(text)) << text.size();
    EXPECT_EQ(memo.size(), texts.size());
    // Thousands of texts later the first key still reads as it did.
    EXPECT_EQ(first, text::collationKey("Émile"));
    EXPECT_EQ(memo.key("Émile").data(), first.data());
}

}  // namespace
}  // namespace lorvane
