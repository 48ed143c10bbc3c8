// Where the artwork view gets its pictures: trusted web addresses (and none) through the
// artwork pipeline, every other reference through the native artwork broker. An answer arrives
// later on the main thread; the caller decides whether it still wants it.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

class ArtworkLoader {
public:
    using Done = std::function<void(std::optional<QImage>)>;

    virtual ~ArtworkLoader() = default;
    virtual bool isTrusted(const URL& url) const = 0;
    // The broker's revision: a change makes views of untrusted and absent references ask again.
    virtual std::uint64_t nativeRevision() const = 0;
    virtual void load(const std::optional<URL>& url, int pixelSize, Done done) = 0;
};

}  // namespace lorvane
