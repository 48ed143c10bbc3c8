// The public diagnostic text of an Apple Music failure for the log: the phase, the error's type,
// domain and code, and where a decoding error failed, without names that may carry user data.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "LorvaneCore/access/LibraryImportStage.h"

namespace lorvane {

struct LibraryImportDiagnostics {
    // "phase=<phase> type=<type> domain=<domain> code=<code>" followed by the decoding detail.
    static std::string describe(std::string_view phase, const std::exception& error);

    // " decoding=<kind> path=<keys>" for a decoding error, empty for every other error. Only
    // the allowed key names are written; other names become "*", list positions "[n]".
    static std::string decodingDetail(const std::exception& error);

    // The phase of an import failure: the stage's case name, or "starting" before any run.
    static std::string phase(std::optional<LibraryImportStage> stage);

    // The coding keys of the web API's page formats that may appear in the log.
    static const std::unordered_set<std::string_view>& allowedKeys();

    // The error's type without its namespaces ("URLError").
    static std::string typeName(const std::exception& error);
    // The error's domain and code as the error classifies itself; an error from outside the
    // application (not a lorvane::Error) has its qualified type name as domain and code 1.
    static std::string domain(const std::exception& error);
    static long long code(const std::exception& error);
};

}  // namespace lorvane
