// Reading which folder the user chose for sync.
#include "Platform/cloud/CloudFolder.h"

#include <nlohmann/json.hpp>

#include "Platform/AtomicFile.h"

namespace lorvane::platform {

namespace {

std::optional<std::filesystem::path> absolute(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::filesystem::path path(text);
    if (!path.is_absolute()) return std::nullopt;
    return path.lexically_normal();
}

}  // namespace

std::optional<std::filesystem::path> CloudFolder::configured(const std::filesystem::path& preferencesFolder,
                                                             const QProcessEnvironment& environment) {
    const QString fromEnvironment =
        environment.value(QString::fromUtf8(variable.data(), qsizetype(variable.size())));
    if (!fromEnvironment.isEmpty()) return absolute(fromEnvironment.toStdString());
    try {
        const auto contents = AtomicFile::read(preferencesFolder / fileName, 64 * 1024);
        if (!contents.bytes) return std::nullopt;
        const auto document = nlohmann::json::parse(*contents.bytes, nullptr, false);
        if (!document.is_object()) return std::nullopt;
        const auto found = document.find(pathKey);
        if (found == document.end() || !found->is_string()) return std::nullopt;
        return absolute(found->get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace lorvane::platform
