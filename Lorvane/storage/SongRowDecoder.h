// A fast decoder of the local store's song rows: the rows as our writer leaves them are read with
// simdjson, every other row through the ordinary text decoding, so the value or error is the same.
#pragma once

#include <cstddef>
#include <string_view>

#include <simdjson.h>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

class SongRowDecoder {
public:
    // The bytes a row's text must be followed by, readable, for the fast read.
    static constexpr std::size_t padding = simdjson::SIMDJSON_PADDING;

    // The value or json::DecodingError of json::decodeText<Track>(row). `readable`: how many
    // bytes from the row's start may be read; with fewer than the row and `padding`, the row
    // takes the ordinary decoding.
    Track decode(std::string_view row, std::size_t readable);

private:
    simdjson::dom::parser parser_;
};

}  // namespace lorvane
