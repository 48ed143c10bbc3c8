// The catalog search state a page of the back and forward history keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lorvane {

struct PageSearch {
    // The text of the search field.
    std::string query{};
    // The trimmed term whose results the page shows.
    std::optional<std::string> term{};
    // Catalog offset of the last page of results applied.
    std::int64_t offset = 0;
    bool hasMore = false;
    // The first page of results for `term` had arrived.
    bool answered = false;
    bool isExploring = false;

    bool operator==(const PageSearch&) const = default;
};

}  // namespace lorvane
