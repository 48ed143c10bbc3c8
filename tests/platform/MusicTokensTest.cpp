// Where the tokens come from: the environment first, then the preferences file; unusable values
// count as absent.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/music/MusicTokens.h"

namespace lorvane::platform {
namespace music_tokens_test {
namespace {

// Checks which value each token ends up with, given a preferences folder and a set of environment
// variables. Each row gets a fresh temporary folder, a file only when the row has one, and an
// environment object of its own, so neither the variables of the test process nor earlier rows
// play a part. The tokens are then loaded from the two and compared one by one, with nullopt
// standing for an absent token.
struct Case {
    const char* name;
    std::optional<QByteArray> file;  // the content of apple-music-tokens.json, when there is one
    std::vector<std::pair<QString, QString>> environment;
    std::optional<std::string> developerToken;
    std::optional<std::string> musicUserToken;
};

TEST(MusicTokensTest, ReadsEachTokenFromTheEnvironmentOrElseTheFile) {
    const QString developer = "LORVANE_DEVELOPER_TOKEN";
    const QString user = "LORVANE_MUSIC_USER_TOKEN";
    // The two tokens are settled separately: with both in the file and only the developer variable
    // set, the result is dev.env and user.file. Whitespace around a value is cut, but a line break
    // left inside makes the token absent, and so does a value of spaces alone.
    const std::vector<Case> cases = {
        {"file", R"({"developerToken":"dev.file","musicUserToken":"user.file"})", {}, "dev.file", "user.file"},
        {"environment wins", R"({"developerToken":"dev.file","musicUserToken":"user.file"})",
         {{developer, "dev.env"}}, "dev.env", "user.file"},
        {"environment only", std::nullopt, {{developer, "dev.env"}, {user, "user.env"}}, "dev.env", "user.env"},
        {"empty variable falls back", R"({"developerToken":"dev.file"})", {{developer, ""}}, "dev.file", std::nullopt},
        {"no file, no variables", std::nullopt, {}, std::nullopt, std::nullopt},
        {"file that is no JSON", "developerToken=dev", {}, std::nullopt, std::nullopt},
        {"keys of other types", R"({"developerToken":42,"musicUserToken":null})", {}, std::nullopt, std::nullopt},
        {"spaces trimmed", R"({"developerToken":"  dev.file\n","musicUserToken":"\tuser.file"})", {}, "dev.file",
         "user.file"},
        {"line break inside", R"({"developerToken":"dev\r\nX-Injected: 1","musicUserToken":"   "})", {}, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir preferences;
        ASSERT_TRUE(preferences.isValid());
        if (c.file) {
            QFile file(preferences.filePath("apple-music-tokens.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file is closed, and so flushed, at the end of this block, before the load reads
            // it.
            file.write(*c.file);
        }
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment) {
            environment.insert(name, value);
        }

        const MusicTokens tokens = MusicTokens::load(preferences.path().toStdString(), environment);

        EXPECT_EQ(tokens.developerToken(), c.developerToken);
        EXPECT_EQ(tokens.musicUserToken(), c.musicUserToken);
        // Complete means both are present, so the row with only dev.file is not.
        EXPECT_EQ(tokens.isComplete(), c.developerToken && c.musicUserToken);
    }
}

}  // namespace
}  // namespace music_tokens_test
}  // namespace lorvane::platform
