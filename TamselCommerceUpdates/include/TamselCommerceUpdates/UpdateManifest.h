// UpdateManifest: the versions feed once read: the newest published version of each of the
// maker's applications, by application key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "TamselCommerceUpdates/AppVersion.h"

namespace tamsel {

class UpdateManifest {
public:
    using Versions = std::map<std::string, AppVersion, std::less<>>;

    static constexpr std::int64_t supportedFormat = 1;
    static constexpr std::size_t largestFeed = 65'536;

    // Reads the bytes of a feed; throws UpdateFailure (unreadable: too large or not a versions
    // file; unknownFormat: another format) and nothing else. Members of "apps" whose value is not
    // a version text are left out, so a file may give an empty map.
    explicit UpdateManifest(std::string_view data);
    explicit UpdateManifest(Versions versions) : versions_(std::move(versions)) {}

    const Versions& versions() const { return versions_; }

    friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;

private:
    Versions versions_;
};

}  // namespace tamsel
