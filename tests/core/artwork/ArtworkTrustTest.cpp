// The artwork trust rule: HTTPS on the artwork host or a subdomain, without credentials, on the
// default port; and the same rule on a configured host.
#include <gtest/gtest.h>

#include "LorvaneCore/artwork/ArtworkTrust.h"

namespace lorvane {
namespace artwork_trust_test {
namespace {

TEST(ArtworkTrustTest, TrustsOnlySecureAddressesOnTheArtworkHost) {
    struct Row {
        const char* url;
        bool trusted;
    };
    const Row rows[] = {
        {"https://mzstatic.com/image.jpg", true},
        {"https://is1-ssl.mzstatic.com/image/thumb/a/240x240bb.jpg", true},
        {"https://a.b.c.mzstatic.com/x.jpg", true},
        {"HTTPS://IS1.MZSTATIC.COM/x.jpg", true},
        {"https://is1.mzstatic.com:443/x.jpg", true},
        {"https://is1.mzstatic.com:8443/x.jpg", false},
        {"http://is1.mzstatic.com/x.jpg", false},
        {"https://evilmzstatic.com/x.jpg", false},
        {"https://mzstatic.com.evil.example/x.jpg", false},
        {"https://user@is1.mzstatic.com/x.jpg", false},
        {"https://user:secret@is1.mzstatic.com/x.jpg", false},
        {"https:///x.jpg", false},
        {"file:///Users/me/x.jpg", false},
        {"musicKit://artwork/transient/240x240", false},
    };
    const ArtworkTrust trust;
    for (const Row& row : rows) {
        const auto url = URL::make(row.url);
        ASSERT_TRUE(url) << row.url;
        EXPECT_EQ(trust.isTrusted(*url), row.trusted) << row.url;
    }
}

TEST(ArtworkTrustTest, AConfiguredHostReplacesTheArtworkHost) {
    const ArtworkTrust trust{"artwork.test"};
    EXPECT_TRUE(trust.isTrusted(*URL::make("https://cdn.artwork.test/a.jpg")));
    EXPECT_FALSE(trust.isTrusted(*URL::make("https://is1.mzstatic.com/a.jpg")));
}

}  // namespace
}  // namespace artwork_trust_test
}  // namespace lorvane
