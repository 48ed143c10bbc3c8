// UpdateSite: the maker's web site that publishes the versions feed and the downloads, and the
// two addresses the update checker builds on it.
#pragma once

#include <optional>
#include <string_view>

#include "LorvaneCore/foundation/URL.h"

namespace tamsel {

class UpdateSite {
public:
    // The site of a build setting such as "https://lorvane.example": an http or https address
    // with a host and nothing after its path. One trailing "/" is allowed. Nothing otherwise.
    static std::optional<UpdateSite> make(std::string_view text);

    // <site>/downloads/versions.json
    const lorvane::URL& feedAddress() const { return feed_; }
    // <site>/downloads/: what an offer opens. A disk image of the newest version means nothing on
    // this platform; the page lets the user pick the package that fits the system.
    const lorvane::URL& downloadPage() const { return downloads_; }

    friend bool operator==(const UpdateSite&, const UpdateSite&) = default;

private:
    UpdateSite(lorvane::URL feed, lorvane::URL downloads) : feed_(std::move(feed)), downloads_(std::move(downloads)) {}

    lorvane::URL feed_;
    lorvane::URL downloads_;
};

}  // namespace tamsel
