// URLs in JSON: the absolute text written back as read; texts that are no absolute URL fail.
#include <gtest/gtest.h>

#include "LorvaneCore/foundation/JsonURL.h"

namespace lorvane::json {
namespace json_url_test {
namespace {

// The rows are whole JSON texts, quotes included, so the port, query, fragment and %20 must come
// back unchanged.
TEST(JsonURL, AbsoluteTextsRoundTrip) {
    for (const char* text : {
             R"("https://is1-ssl.mzstatic.com/image/thumb/Music/240x240bb.jpg")",
             R"("https://api.music.apple.com/v1/me/library/songs?limit=100&include=catalog")",
             R"("http://127.0.0.1:8080/a%20b#frag")",
             R"("file:///tmp/x.json")",
         }) {
        const URL url = decodeText<URL>(text);
        EXPECT_EQ(encodeText(url), text);
    }
    // The JSON escapes are resolved before the URL is read. Its text would not come back as
    // written, so the URL itself is compared.
    EXPECT_EQ(decodeText<URL>(R"("https:\/\/example.com\/a")").absoluteString(), "https://example.com/a");
}

TEST(JsonURL, TextsThatAreNoURLFail) {
    struct Row {
        const char* text;
        DecodingError::Case kind;
    };
    // A string that is no absolute URL is corrupted data; a value that is no string is a type
    // mismatch. An object holding a "url" key is not unwrapped.
    const Row rows[] = {
        {R"("")", DecodingError::Case::dataCorrupted},
        {R"("relative/path")", DecodingError::Case::dataCorrupted},
        {R"("https://example.com/a b")", DecodingError::Case::dataCorrupted},
        {R"(42)", DecodingError::Case::typeMismatch},
        {R"({"url":"https://example.com"})", DecodingError::Case::typeMismatch},
    };
    for (const auto& row : rows) {
        try {
            decodeText<URL>(row.text);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << row.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), row.kind) << row.text;
        }
    }
}

}  // namespace
}  // namespace json_url_test
}  // namespace lorvane::json
