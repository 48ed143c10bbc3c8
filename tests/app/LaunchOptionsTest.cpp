// The launch arguments against the option table: what ends the program with a message, and what a
// snapshot run leaves to its renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/snapshot/SnapshotFlags.h"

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
        // The renderer reads a snapshot's values after "=" only: a value apart would be lost.
        {{"--snapshot-output", "/tmp/x.png"}, true},
        {{"--snapshot-output=/tmp/x.png", "--scene", "album"}, true},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = LaunchOptions::parse(c.arguments);
        EXPECT_EQ(options.error.has_value(), c.error) << c.arguments.back() << ": " << options.error.value_or("");
    }
}

// Each option as the help prints it, its placeholder standing for a value, is taken: the
// program's own options by the parser, a snapshot's values by the renderer.
TEST(LaunchOptions, EveryFormTheHelpPrintsIsTaken) {
    std::istringstream help(LaunchOptions::helpText());
    std::string line;
    int options = 0;
    while (std::getline(help, line)) {
        if (!line.starts_with("  --")) continue;
        ++options;
        std::istringstream words(line);
        std::vector<std::string> typed;
        std::string word;
        words >> word;
        typed.push_back(word);
        const auto& table = LaunchOptions::table;
        const auto* option = std::find_if(std::begin(table), std::end(table), [&](const LaunchOptions::Option& o) {
            return word == o.name || word.starts_with(std::string(o.name) + "=");
        });
        ASSERT_NE(option, std::end(table)) << line;
        if (!option->value.empty() && word == option->name) {
            words >> word;
            typed.push_back(word);
        }
        // Everything but the program's own options is a snapshot's, read in a snapshot run.
        const bool own = option->name == std::string_view("--data-root") || option->name == std::string_view("--log") ||
                         option->name == std::string_view("--help") || option->name == std::string_view("--version");
        std::vector<std::string> arguments = typed;
        if (!own) arguments.insert(arguments.begin(), "--snapshot-large-text");
        const LaunchOptions parsed = LaunchOptions::parse(arguments);
        EXPECT_FALSE(parsed.error) << line << ": " << parsed.error.value_or("");
        if (own || option->value.empty()) continue;
        std::vector<std::string> launch{"lorvane"};
        launch.insert(launch.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(SnapshotFlags::value(launch, std::string(option->name) + "="), std::string(option->value)) << line;
    }
    EXPECT_EQ(options, int(std::size(LaunchOptions::table)));
}

}  // namespace
}  // namespace launch_options_test
}  // namespace lorvane
