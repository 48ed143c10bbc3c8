// The "LibraryImport" log and the failure lines every Apple Music failure path writes: a public
// diagnostic (phase, error type, domain, code and the Apple Music detail) and a private description.
#pragma once

#include <exception>
#include <memory>
#include <string_view>

#include "LorvaneCore/foundation/Log.h"

namespace lorvane {

inline constexpr std::string_view importLogCategory = "LibraryImport";

// The log of the access, pacing and import paths, on the given sink.
Log importLogger(std::shared_ptr<LogSink> sink, bool showsPrivate = false);

// "Alert shown: ..." when the Apple refusal message is shown to the user.
void logAlertShown(const Log& log, const std::exception& error);
// "Page read failed: ..." when a page's read fails.
void logPageReadFailure(const Log& log, const std::exception& error);
// "Import failed: ..." with the import stage as the phase.
void logImportFailure(const Log& log, std::string_view phase, const std::exception& error);

}  // namespace lorvane
