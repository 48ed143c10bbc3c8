// The launch status and the folding of progress into a running status.
#include "LorvaneCore/library/LibraryImportStatus.h"

namespace lorvane {

// Gives the status to start with at launch and folds updates into a running one. A recorded start
// time means the app closed during an import; without one the status is idle.
LibraryImportStatus LibraryImportStatus::restored(std::optional<Date> importStartedAt) {
    return importStartedAt ? closedWhileImporting() : idle();
}

std::optional<LibraryImportRun> LibraryImportStatus::run() const {
    if (const auto* running = std::get_if<Running>(&value_)) return running->run;
    return std::nullopt;
}

LibraryImportStatus LibraryImportStatus::applying(const LibraryImportUpdate& update) const {
    const auto* running = std::get_if<Running>(&value_);
    // Updates outside a run change nothing, so a late report cannot bring a finished import back
    // to running.
    if (running == nullptr) return *this;
    LibraryImportRun run = running->run;
    run.apply(update);
    return LibraryImportStatus::running(std::move(run));
}

}  // namespace lorvane
