// LibraryText: the library's status lines, looked up by their English text in the translations.
#pragma once

#include <cstdint>
#include <string>

#include "LorvaneCore/library/LibraryImportTotals.h"

namespace lorvane::LibraryText {

std::string couldNotImport();
std::string libraryUpdated(const LibraryImportTotals& totals);
std::string identifyingArtists(std::int64_t completed, std::int64_t total);

}  // namespace lorvane::LibraryText
