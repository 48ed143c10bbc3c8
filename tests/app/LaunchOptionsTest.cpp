// The launch arguments against the option table: what ends the program with a message, and what a
// snapshot run leaves to its renderer.
#include <gtest/gtest.h>

#include "Lorvane/app/LaunchOptions.h"

namespace lorvane {
namespace launch_options_test {
namespace {

TEST(LaunchOptions, ErrorsAndWhatASnapshotRunLeavesToTheRenderer) {
    struct Case {
        std::vector<std::string> arguments;
        bool error;
    };
    const Case cases[] = {
        {{"--data-root", "/tmp/x"}, false},
        {{"--frobnicate"}, true},
        {{"--store-assets=1"}, true},  // no snapshot run: a switch takes no value
        {{"--data-root"}, true},
        {{"--snapshot-output=/tmp/x.png", "--store-assets"}, false},
        {{"--snapshot-output=/tmp/x.png", "--store-assets=1"}, false},
        {{"--snapshot-output=/tmp/x.png", "--store-assetsx", "--preview-windows"}, false},
        {{"--snapshot-output=/tmp/x.png", "--frobnicate"}, true},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = LaunchOptions::parse(c.arguments);
        EXPECT_EQ(options.error.has_value(), c.error) << c.arguments.back() << ": " << options.error.value_or("");
    }
}

}  // namespace
}  // namespace launch_options_test
}  // namespace lorvane
