// MusicTokens: the developer token and the music user token of the user's configuration, read
// once: the environment first, then "apple-music-tokens.json" in the preferences folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <QProcessEnvironment>

namespace lorvane::platform {

class MusicTokens {
public:
    static constexpr std::string_view fileName = "apple-music-tokens.json";
    static constexpr std::string_view developerTokenKey = "developerToken";
    static constexpr std::string_view musicUserTokenKey = "musicUserToken";
    static constexpr std::string_view developerTokenVariable = "LORVANE_DEVELOPER_TOKEN";
    static constexpr std::string_view musicUserTokenVariable = "LORVANE_MUSIC_USER_TOKEN";

    MusicTokens() = default;
    // Each token is trimmed; an empty one, or one holding anything but visible ASCII characters
    // (it goes into a header field), counts as absent.
    MusicTokens(std::optional<std::string> developerToken, std::optional<std::string> musicUserToken);

    // Each token from its environment variable when that holds one, else from the file's key. A
    // missing or unreadable file, or a key that holds no text, gives no token.
    static MusicTokens load(const std::filesystem::path& preferencesFolder, const QProcessEnvironment& environment);

    const std::optional<std::string>& developerToken() const { return developerToken_; }
    const std::optional<std::string>& musicUserToken() const { return musicUserToken_; }
    // Both tokens present: the account counts as authorized.
    bool isComplete() const { return developerToken_ && musicUserToken_; }

    friend bool operator==(const MusicTokens&, const MusicTokens&) = default;

private:
    std::optional<std::string> developerToken_;
    std::optional<std::string> musicUserToken_;
};

}  // namespace lorvane::platform
