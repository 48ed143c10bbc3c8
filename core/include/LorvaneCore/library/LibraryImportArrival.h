// One item the importer has just read (a song or album with its artist, a playlist, an artist),
// and the label the progress list shows for it.
#pragma once

#include <optional>
#include <string>

namespace lorvane {

struct LibraryImportArrival {
    std::string title;
    std::optional<std::string> detail;

    // "title · detail" when the detail is present and not empty, else the title alone.
    std::string label() const;

    bool operator==(const LibraryImportArrival&) const = default;
};

}  // namespace lorvane
