// The import card table and its placement.
#include "LorvaneCore/library/LibraryImportPresentation.h"

namespace lorvane {

// Picks the card for an import status, says what becomes of the status after a launch refresh, and
// decides on which page a card shows. An imported library silences the idle and running cards,
// while failures, results and interruptions show regardless. Dismissing the welcome affects the
// idle state alone.
std::optional<LibraryImportCard> LibraryImportPresentation::card(const LibraryImportStatus& status,
                                                                 bool hasImportedLibrary, bool welcomeDismissed) {
    using S = LibraryImportStatus;
    const auto& value = status.value();
    if (std::holds_alternative<S::Idle>(value)) {
        if (hasImportedLibrary || welcomeDismissed) return std::nullopt;
        return LibraryImportCard::firstAccess;
    }
    if (std::holds_alternative<S::Running>(value)) {
        // A repeat import runs without a card.
        if (hasImportedLibrary) return std::nullopt;
        return LibraryImportCard::running;
    }
    if (std::holds_alternative<S::Failed>(value)) return LibraryImportCard::failed;
    if (const auto* completed = std::get_if<S::Completed>(&value)) {
        return completed->totals.isEmpty() ? LibraryImportCard::emptyResult : LibraryImportCard::completed;
    }
    if (std::holds_alternative<S::Interrupted>(value)) return LibraryImportCard::interrupted;
    // Reached by any status not tested above, so a new alternative needs its own test before this
    // line.
    return LibraryImportCard::closedWhileImporting;
}

LibraryImportPresentation::LaunchRefreshEnd LibraryImportPresentation::afterLaunchRefresh(
    const LibraryImportStatus& status) {
    // A completed refresh goes back to idle, so it leaves no result card; other statuses pass
    // through unchanged with false.
    if (status.is<LibraryImportStatus::Completed>()) return {LibraryImportStatus::idle(), true};
    return {status, false};
}

bool LibraryImportPresentation::showsCard(LibraryImportCard card, bool onLibraryStart, bool onHome) {
    // The library start shows every card; home leaves out the first access card.
    return onLibraryStart || (onHome && card != LibraryImportCard::firstAccess);
}

}  // namespace lorvane
