// The origin rule: scheme and host compared without case, an absent port read as the scheme's.
#include <gtest/gtest.h>

#include "LorvaneCore/foundation/URLOrigin.h"

namespace lorvane {
namespace url_origin_test {
namespace {

TEST(URLOriginTest, SchemeHostAndEffectivePortMakeTheOrigin) {
    struct Row {
        const char* a;
        const char* b;
        bool same;
    };
    const Row rows[] = {
        {"https://api.example/v1", "https://api.example/v2?x=1", true},
        {"https://api.example", "HTTPS://API.Example/", true},
        {"https://api.example", "https://api.example:443/", true},
        {"http://api.example", "http://api.example:80/", true},
        {"https://api.example", "http://api.example/", false},
        {"https://api.example", "https://api.example:8443/", false},
        {"https://api.example", "https://api.example.evil/", false},
        {"ftp://api.example", "ftp://api.example:21/", false},
        {"ftp://api.example/a", "ftp://api.example/b", true},
        {"file:///a", "file:///a", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(URLOrigin::same(*URL::make(row.a), *URL::make(row.b)), row.same) << row.a << " " << row.b;
    }
}

}  // namespace
}  // namespace url_origin_test
}  // namespace lorvane
