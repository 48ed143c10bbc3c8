// Writing and reading the playlist drag record.
#include "LorvaneCore/navigation/PlaylistListDrag.h"

#include <nlohmann/json.hpp>

namespace lorvane {

std::string PlaylistListDrag::encoded() const {
    // Joined by hand without escaping, which works because the values are an integer and a UUID's
    // text.
    return "{\"version\":" + std::to_string(version) + ",\"playlistID\":\"" + playlistID.uuidString() + "\"}";
}

PlaylistListDrag PlaylistListDrag::decode(std::string_view data) {
    // The size is checked first, so an oversized record is never parsed.
    if (data.size() > maximumBytes) throw TransferError();
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // and is reported below as a `DecodingError`.
    const nlohmann::json document = nlohmann::json::parse(data, nullptr, false);
    if (document.is_discarded() || !document.is_object()) throw DecodingError("not a JSON object");
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) throw DecodingError("version");
    const auto playlist = document.find("playlistID");
    if (playlist == document.end() || !playlist->is_string()) throw DecodingError("playlistID");
    const std::optional<UUID> id = UUID::parse(playlist->get<std::string>());
    if (!id) throw DecodingError("playlistID");
    // Compared last, so a malformed record is a `DecodingError` whatever its version, and a
    // well-formed one of another version is a `TransferError`.
    if (version->get<std::int64_t>() != currentVersion) throw TransferError();
    return PlaylistListDrag{.version = currentVersion, .playlistID = *id};
}

}  // namespace lorvane
