// The playlist-name rule: trimming, and the length counted in user-perceived characters.
#include <gtest/gtest.h>

#include "LorvaneCore/model/PlaylistName.h"

namespace lorvane {
namespace playlist_name_test {
namespace {

std::string repeated(std::string_view piece, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += piece;
    return result;
}

TEST(PlaylistName, Validated) {
    // A family emoji: five code points joined into one character.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    struct Row {
        std::string text;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {"  Road trip \n", "Road trip"},
        {"Late\nnight  mix", "Late\nnight  mix"},
        {" \n\t \u2028", std::nullopt},
        {"", std::nullopt},
        {repeated(family, 100), repeated(family, 100)},
        {repeated("a", 100), repeated("a", 100)},
        {repeated("a", 101), std::nullopt},
        {"\u00A0" + repeated("e\u0301", 100) + "\u0085", repeated("e\u0301", 100)},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(PlaylistName::validated(rows[i].text), rows[i].expected) << "row " << i;
    }
}

}  // namespace
}  // namespace playlist_name_test
}  // namespace lorvane
