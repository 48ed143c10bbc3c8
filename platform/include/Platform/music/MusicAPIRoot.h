// MusicAPIRoot: the configured root address of the Apple Music web API, and the address rules
// that compare against it (tests point it at a loopback server).
#pragma once

#include <optional>
#include <string_view>

#include "LorvaneCore/access/MusicAPIOrigin.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane::platform {

class MusicAPIRoot {
public:
    static constexpr std::string_view productionAddress = MusicAPIOrigin::productionRoot;

    // The production root.
    MusicAPIRoot();
    // root must have a scheme and a host; anything after them is ignored by the rules below.
    explicit MusicAPIRoot(URL root);

    const URL& url() const { return root_; }

    // MusicAPIOrigin::contains of the root.
    bool contains(const URL& url) const;

    // reference (an absolute address, or a path such as "/v1/me/library/songs?offset=100")
    // resolved against the root; nothing when it is no URL reference.
    std::optional<URL> resolve(std::string_view reference) const;

    friend bool operator==(const MusicAPIRoot&, const MusicAPIRoot&) = default;

private:
    URL root_;
};

}  // namespace lorvane::platform
