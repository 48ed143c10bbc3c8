// Which identifiers may enter a web request path: none that is empty, too long, outside ASCII
// letters, digits, dots and hyphens, or made of dots and hyphens alone.
#include <gtest/gtest.h>

#include <string>

#include "LorvaneCore/catalog/CatalogIdentifier.h"

namespace lorvane {
namespace catalog_identifier_test {
namespace {

TEST(CatalogIdentifierTest, OnlyPlainIdentifiersPass) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", false},
        {std::string(256, 'a'), true},
        {std::string(257, 'a'), false},
        {"pl.u-8aAVZAMs4VDKbd", true},
        {"1441811365", true},
        {"a_b", false},
        {"a b", false},
        {"a/b", false},
        {"caf\xC3\xA9", false},
        {"a\r\nb", false},
        // Path segments of their own: "../x" and friends must never be built from an identifier.
        {".", false},
        {"..", false},
        {"-", false},
        {".-.", false},
        {"-1", true},
        {"...a", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidCatalogID(c.text), c.valid) << '"' << c.text << '"';
}

}  // namespace
}  // namespace catalog_identifier_test
}  // namespace lorvane
