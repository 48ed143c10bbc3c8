// The launch arguments against the option table: what ends the program with a message, each
// snapshot value against what it takes, and every form the help prints.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <sstream>

#include <sys/stat.h>

#include "Lorvane/app/LaunchOptions.h"
#include "Lorvane/app/ProcessLogSink.h"
#include "Lorvane/snapshot/SnapshotScenes.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace launch_options_test {
namespace {

TEST(LaunchOptions, ErrorsOfTheTableAndItsForms) {
    struct Case {
        std::vector<std::string> arguments;
        bool error;
    };
    const Case cases[] = {
        {{"--data-root", "/tmp/x"}, false},
        {{"--frobnicate"}, true},
        {{"--store-assets=1"}, true},  // a switch takes no value
        {{"--data-root"}, true},
        {{"--snapshot-output=/tmp/x.png", "--store-assets"}, false},
        {{"--snapshot-output=/tmp/x.png", "--store-assets=1"}, true},
        {{"--snapshot-output=/tmp/x.png", "--store-assetsx"}, true},
        {{"--snapshot-output=/tmp/x.png", "--frobnicate"}, true},
        // The renderer reads a snapshot's values after "=" only: a value apart would be lost.
        {{"--snapshot-output", "/tmp/x.png"}, true},
        {{"--snapshot-output=/tmp/x.png", "--scene", "album"}, true},
        {{"--log", "/tmp/a.log", "--log=/tmp/b.log"}, true},
        {{"--log="}, true},
    };
    for (const Case& c : cases) {
        const LaunchOptions options = LaunchOptions::parse(c.arguments);
        EXPECT_EQ(options.error.has_value(), c.error)
            << ::testing::PrintToString(c.arguments) << ": " << options.error.value_or("");
    }
}

// Each value a snapshot run is given is checked before the run starts: a bad one is named, with
// what the option takes, instead of being drawn as some other scene or left out of the picture.
TEST(LaunchOptions, ASnapshotValueItsOptionDoesNotTakeIsNamedWithTheOnesItDoes) {
    test::ScratchFolder scratch;
    const std::string icon = (scratch.path() / "icon.png").string();
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(icon)));
    const std::string notAnImage = (scratch.path() / "notes.txt").string();
    test::ScratchFolder::write(notAnImage, "not an image");

    const std::string output = "--snapshot-output=/tmp/x.png";
    struct Case {
        std::vector<std::string> arguments;
        // Parts of the message, which names the bad value and what is taken; empty: no error.
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {{output}, {}},
        {{output, "--scene=album", "--background=jade", "--snapshot-width=960", "--snapshot-height=3000",
          "--snapshot-locale=pt_BR", "--snapshot-icon=" + icon},
         {}},
        {{output, "--scene=discoveries-universe", "--preview-window"}, {}},
        {{output, "--scene=nope"}, {"--scene=nope", "home, history-notice", "preferences-storage"}},
        {{output, "--scene="}, {"--scene=", "album"}},
        {{output, "--scene=sidebar-anything"}, {"sidebar-anything", "sidebar-queue"}},
        {{output, "--scene=Home"}, {"--scene=Home"}},
        {{output, "--background=bogus"}, {"--background=bogus", "none, aurora, ocean or jade"}},
        {{output, "--background="}, {"--background=", "jade"}},
        {{output, "--snapshot-width=wide"}, {"--snapshot-width=wide", "10000"}},
        {{output, "--snapshot-width=0"}, {"--snapshot-width=0"}},
        {{output, "--snapshot-width=-960"}, {"--snapshot-width=-960"}},
        {{output, "--snapshot-width=20000"}, {"--snapshot-width=20000"}},
        {{output, "--snapshot-width=nan"}, {"--snapshot-width=nan"}},
        // A width that rounds to no pixel draws nothing.
        {{output, "--snapshot-width=0.4"}, {"--snapshot-width=0.4", "from 1 to 10000"}},
        {{output, "--snapshot-width=1"}, {}},
        {{output, "--snapshot-height=100"}, {"--snapshot-height=100", "480 to 3000"}},
        {{output, "--snapshot-height=5000"}, {"--snapshot-height=5000", "480 to 3000"}},
        {{output, "--snapshot-height=abc"}, {"--snapshot-height=abc"}},
        {{output, "--snapshot-locale=nope"}, {"--snapshot-locale=nope", "en_US"}},
        {{output, "--snapshot-locale="}, {"--snapshot-locale="}},
        {{output, "--snapshot-icon=" + notAnImage}, {notAnImage}},
        {{output, "--snapshot-icon=" + (scratch.path() / "missing.png").string()}, {"missing.png"}},
        {{output, "--preview-window"}, {"--preview-window", "--scene=home", "discoveries"}},
        {{output, "--scene=album", "--scene=home"}, {"--scene", "more than once"}},
        {{"--snapshot-output="}, {"--snapshot-output=", "FILE.png"}},
        // A snapshot's option alone starts no snapshot and would be dropped by an ordinary start.
        {{"--scene=album"}, {"--scene", "--snapshot-output=FILE.png"}},
        {{"--snapshot-width=960"}, {"--snapshot-width", "--snapshot-output=FILE.png"}},
        {{"--store-assets", "--data-root", "/tmp/x"}, {"--store-assets", "--snapshot-output=FILE.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const LaunchOptions options = LaunchOptions::parse(c.arguments);
        ASSERT_EQ(options.error.has_value(), !c.said.empty()) << options.error.value_or("");
        for (const std::string& part : c.said) {
            EXPECT_NE(options.error->find(part), std::string::npos) << *options.error << " does not say " << part;
        }
    }
}

// The line an error prints names what was given, an empty argument too, and cuts a long value
// instead of echoing it whole.
TEST(LaunchOptions, AnErrorNamesWhatWasGivenAndCutsALongValue) {
    const std::string longName(300, 'x');
    const std::string cut = std::string(60, 'x') + "\u2026";
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{""}, "an empty argument is not an option"},
        {{"--data-root", "/tmp/x", ""}, "an empty argument is not an option"},
        {{"--" + longName}, "unknown option --" + std::string(58, 'x') + "\u2026"},
        {{"--snapshot-output=/tmp/x.png", "--scene=" + longName},
         "--scene=" + cut + " is not a scene; the scenes are " + SnapshotScenes::list()},
        {{"--snapshot-output=/tmp/x.png", "--snapshot-width=0.4"},
         "--snapshot-width=0.4 is not a width: give a number of points from 1 to 10000"},
        {{"--snapshot-output=/tmp/x.png", "--snapshot-locale=" + longName},
         "--snapshot-locale=" + cut + " is not a locale: give one such as en_US, pt_BR or de_DE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LaunchOptions::parse(c.arguments).error.value_or(""), c.error);
    }
    // A cut never splits a character: 70 two-byte letters keep 60 whole ones.
    std::string accented;
    for (int i = 0; i < 70; ++i) accented += "\u00e9";
    EXPECT_EQ(LaunchOptions::shown(accented), accented.substr(0, 120) + "\u2026");
    EXPECT_EQ(LaunchOptions::shown(""), "\"\"");
}

// Only a plain file, present or not yet, is a log: a FIFO would hold the start before any window
// until something read it, and a folder cannot take lines.
TEST(LaunchOptions, TheLogIsAPlainFile) {
    test::ScratchFolder scratch;
    const std::filesystem::path fifo = scratch.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path plain = scratch.path() / "lorvane.log";
    test::ScratchFolder::write(plain, "earlier\n");
    EXPECT_EQ(ProcessLogSink::problem(fifo), "not a regular file");
    EXPECT_EQ(ProcessLogSink::problem(scratch.path()), "not a regular file");
    EXPECT_EQ(ProcessLogSink::problem(plain), std::nullopt);
    EXPECT_EQ(ProcessLogSink::problem(scratch.path() / "new.log"), std::nullopt);
    EXPECT_TRUE(ProcessLogSink::problem(scratch.path() / "missing" / "new.log"));
    EXPECT_EQ(test::ScratchFolder::read(plain), "earlier\n");
}

TEST(LaunchOptions, EveryScenesNameIsTaken) {
    for (const std::string_view scene : SnapshotScenes::names) {
        const std::vector<std::string> arguments{"--snapshot-output=/tmp/x.png", "--scene=" + std::string(scene)};
        EXPECT_FALSE(LaunchOptions::parse(arguments).error) << scene;
    }
}

// Each option as the help prints it, a usable value in place of its placeholder, is taken: the
// program's own options, and a snapshot's into its request.
TEST(LaunchOptions, EveryFormTheHelpPrintsIsTaken) {
    test::ScratchFolder scratch;
    const std::string icon = (scratch.path() / "icon.png").string();
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(icon)));
    const std::map<std::string, std::string> usable = {
        {"--data-root", "/tmp/lorvane"},  {"--log", "/tmp/lorvane.log"},   {"--snapshot-output", "/tmp/x.png"},
        {"--scene", "album"},             {"--snapshot-width", "960"},     {"--snapshot-height", "900"},
        {"--snapshot-locale", "pt_BR"},   {"--background", "ocean"},       {"--snapshot-icon", icon},
    };
    std::istringstream help(LaunchOptions::helpText());
    std::string line;
    int options = 0;
    while (std::getline(help, line)) {
        if (!line.starts_with("  --")) continue;
        ++options;
        std::istringstream words(line);
        std::string word;
        words >> word;
        const auto& table = LaunchOptions::table;
        const auto* option = std::find_if(std::begin(table), std::end(table), [&](const LaunchOptions::Option& o) {
            return word == o.name || word.starts_with(std::string(o.name) + "=");
        });
        ASSERT_NE(option, std::end(table)) << line;
        const std::string name(option->name);
        std::vector<std::string> arguments;
        if (option->value.empty()) {
            arguments.push_back(word);
        } else if (word == name) {
            words >> word;
            EXPECT_EQ(word, option->value) << line;
            arguments = {name, usable.at(name)};
        } else {
            EXPECT_EQ(word, name + "=" + std::string(option->value)) << line;
            arguments = {name + "=" + usable.at(name)};
        }
        // Everything but the program's own options belongs to a snapshot run.
        const bool own = name == "--data-root" || name == "--log" || name == "--help" || name == "--version";
        if (!own && name != "--snapshot-output") arguments.insert(arguments.begin(), "--snapshot-output=/tmp/x.png");
        if (name == "--preview-window") arguments.push_back("--scene=discoveries");
        const LaunchOptions parsed = LaunchOptions::parse(arguments);
        EXPECT_FALSE(parsed.error) << line << ": " << parsed.error.value_or("");
        EXPECT_EQ(parsed.snapshot.has_value(), !own) << line;
    }
    EXPECT_EQ(options, int(std::size(LaunchOptions::table)));
}

}  // namespace
}  // namespace launch_options_test
}  // namespace lorvane
