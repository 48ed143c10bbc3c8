// Reading the versions feed: size first, then the file's shape, then its format, then the entries.
#include "TamselCommerceUpdates/UpdateManifest.h"

#include <optional>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "TamselCommerceUpdates/UpdateFailure.h"

namespace tamsel {

namespace {

using lorvane::json::Json;

// One member of "apps": its value when that is a JSON string. Anything else is no error, so one
// odd entry cannot hide the others.
struct Entry {
    std::optional<std::string> text;
};

struct File {
    std::int64_t format = 0;
    std::vector<std::pair<std::string, Entry>> apps;
};

}  // namespace

}  // namespace tamsel

template <>
struct lorvane::json::Coding<tamsel::Entry> {
    static tamsel::Entry decode(const Json& value) {
        if (!value.is_string()) {
            return {};
        }
        return tamsel::Entry{value.get<std::string>()};
    }
};

template <>
struct lorvane::json::Coding<tamsel::File> {
    static tamsel::File decode(const Json& value) {
        tamsel::File file;
        file.format = json::required<std::int64_t>(value, "format");
        const Json* apps = json::find(value, "apps");
        if (apps == nullptr || !apps->is_object()) {
            throw DecodingError(DecodingError::Case::typeMismatch, "Expected \"apps\" to be a dictionary.", {"apps"});
        }
        for (const auto& [key, member] : apps->items()) {
            file.apps.emplace_back(key, json::decodeMember<tamsel::Entry>(member, key));
        }
        return file;
    }
};

namespace tamsel {

using lorvane::json::Json;

UpdateManifest::UpdateManifest(std::string_view data) {
    if (data.size() > largestFeed) {
        throw UpdateFailure(UpdateFailure::Case::unreadable);
    }
    File file;
    try {
        file = lorvane::json::decodeText<File>(data);
    } catch (const lorvane::json::DecodingError&) {
        throw UpdateFailure(UpdateFailure::Case::unreadable);
    } catch (const Json::exception&) {
        throw UpdateFailure(UpdateFailure::Case::unreadable);
    }
    if (file.format != supportedFormat) {
        throw UpdateFailure(UpdateFailure::Case::unknownFormat);
    }
    for (auto& [key, entry] : file.apps) {
        if (!entry.text) {
            continue;
        }
        if (std::optional<AppVersion> version = AppVersion::make(*entry.text)) {
            versions_.insert_or_assign(std::move(key), std::move(*version));
        }
    }
}

}  // namespace tamsel
