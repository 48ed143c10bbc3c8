// Reading the two Apple Music tokens from the environment and the preferences file.
#include "Platform/music/MusicTokens.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/AtomicFile.h"

namespace lorvane::platform {

namespace {

// A token file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t maximumFileBytes = 1024 * 1024;

std::optional<std::string> cleaned(std::optional<std::string> token) {
    if (!token) {
        return std::nullopt;
    }
    const auto isSpace = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::string& text = *token;
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isSpace));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), isSpace).base(), text.end());
    // The token travels in a header field: a line break or control character could end it early.
    const bool visibleASCII =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x21 && c <= 0x7e; });
    if (text.empty() || !visibleASCII) {
        return std::nullopt;
    }
    return token;
}

nlohmann::json readFile(const std::filesystem::path& preferencesFolder) {
    try {
        const AtomicFile::Contents contents = AtomicFile::read(preferencesFolder / MusicTokens::fileName, maximumFileBytes);
        if (!contents.bytes) return nlohmann::json();
        return nlohmann::json::parse(*contents.bytes, nullptr, false);
    } catch (const std::exception&) {
        // An unreadable file gives no token, as a missing one does.
        return nlohmann::json();
    }
}

std::optional<std::string> fileToken(const nlohmann::json& file, std::string_view key) {
    if (!file.is_object()) {
        return std::nullopt;
    }
    auto found = file.find(key);
    if (found == file.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<std::string> environmentToken(const QProcessEnvironment& environment, std::string_view name) {
    const QString value = environment.value(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (value.isEmpty()) {
        return std::nullopt;
    }
    return value.toStdString();
}

}  // namespace

MusicTokens::MusicTokens(std::optional<std::string> developerToken, std::optional<std::string> musicUserToken)
    : developerToken_(cleaned(std::move(developerToken))), musicUserToken_(cleaned(std::move(musicUserToken))) {}

MusicTokens MusicTokens::load(const std::filesystem::path& preferencesFolder, const QProcessEnvironment& environment) {
    const nlohmann::json file = readFile(preferencesFolder);
    auto pick = [&](std::string_view variable, std::string_view key) {
        std::optional<std::string> token = cleaned(environmentToken(environment, variable));
        return token ? token : fileToken(file, key);
    };
    return MusicTokens(pick(developerTokenVariable, developerTokenKey), pick(musicUserTokenVariable, musicUserTokenKey));
}

}  // namespace lorvane::platform
