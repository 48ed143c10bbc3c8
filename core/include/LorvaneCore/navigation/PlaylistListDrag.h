// The record a sidebar playlist drag carries: which local playlist is moved. Written as a
// compact JSON object, read back within a byte limit and only in version 1.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

struct PlaylistListDrag {
    static constexpr std::size_t maximumBytes = 256;
    static constexpr int currentVersion = 1;

    // Oversized data or another version.
    struct TransferError : std::runtime_error {
        TransferError() : std::runtime_error("invalidPayload") {}
    };
    // Not JSON, a missing member, a wrong type or a malformed UUID.
    struct DecodingError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    int version = currentVersion;
    UUID playlistID;

    // {"version":1,"playlistID":"<UUID in upper case>"}: always 65 bytes.
    std::string encoded() const;
    // Throws TransferError or DecodingError; members other than the two are ignored.
    static PlaylistListDrag decode(std::string_view data);

    bool operator==(const PlaylistListDrag&) const = default;
};

}  // namespace lorvane
