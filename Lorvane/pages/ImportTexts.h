// The words of the import screens as plain functions: stage titles, a stage's count text and
// accessibility value, the import bar's line, the elapsed time, the spoken announcements, and
// the texts of each face of the import card.
#pragma once

#include <QString>

#include <chrono>
#include <optional>

#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/library/LibraryImportRun.h"
#include "LorvaneCore/library/LibraryImportStage.h"
#include "LorvaneCore/library/LibraryImportStatus.h"

namespace lorvane {

struct ImportTexts {
    static QString stageTitle(LibraryImportStage stage);
    // "50 of 200" while the artists are identified against a total; else the count from 1 on.
    static std::optional<QString> countText(const LibraryImportRun& run, LibraryImportStage stage);
    static QString accessibilityValue(const LibraryImportRun& run, LibraryImportStage stage);
    // The import bar's line: none without a run.
    static std::optional<QString> barText(const std::optional<LibraryImportRun>& run);
    // "Running for 45s", "Running for 1m 5s", "Running for 75m": minutes and seconds only, zero
    // units hidden.
    static QString elapsed(std::chrono::seconds seconds);
    // What a change of the stage (a new stage, from none or another) says; nothing for none.
    static std::optional<QString> stageAnnouncement(const std::optional<LibraryImportStage>& stage);
    // What the end of a run says: only a change away from running speaks.
    static std::optional<QString> outcomeAnnouncement(const LibraryImportStatus& from, const LibraryImportStatus& to);

    // The texts of one face of the import card.
    struct Face {
        QString kicker;
        QString title;
        QString body;
        // The primary button's label with access granted; empty on faces without one.
        QString primary;
        bool notNow = false;
    };
    static Face face(LibraryImportCard card, const LibraryImportStatus& status);
    // The primary button reads "Connect Apple Music" until access is granted.
    static QString primaryLabel(const Face& face, bool isAuthorized);
};

}  // namespace lorvane
