// The failure lines of the "LibraryImport" log, written at the error level.
#include "LorvaneCore/access/AccessFailureLog.h"

#include <string>

#include "LorvaneCore/access/AccessFailure.h"
#include "LorvaneCore/access/LibraryImportDiagnostics.h"

namespace lorvane {

namespace {

// Builds one error line from a diagnostic, logged as public, and the error's own text, logged as
// private. The three log functions below differ only in their format and phase and all pass
// through here, so each format needs exactly two string placeholders in that order.
void logFailure(const Log& log, std::string_view format, std::string_view phase, const std::exception& error) {
    // No separator is added here, because the detail brings its own leading space.
    const std::string diagnostic = LibraryImportDiagnostics::describe(phase, error) + accessFailureDetail(error);
    const std::string description = error.what();
    log.error(format, diagnostic, description);
}

}  // namespace

Log importLogger(std::shared_ptr<LogSink> sink, bool showsPrivate) {
    return Log(std::string(importLogCategory), std::move(sink), showsPrivate);
}

void logAlertShown(const Log& log, const std::exception& error) {
    logFailure(log, "Alert shown: %{public}s description=%{private}s", "alert", error);
}

void logPageReadFailure(const Log& log, const std::exception& error) {
    logFailure(log, "Page read failed: %{public}s description=%{private}s", "page", error);
}

// Unlike the alert and page lines, the phase comes from the caller.
void logImportFailure(const Log& log, std::string_view phase, const std::exception& error) {
    logFailure(log, "Import failed: %{public}s description=%{private}s", phase, error);
}

}  // namespace lorvane
