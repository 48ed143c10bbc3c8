// The import screens' texts.
#include "Lorvane/pages/ImportTexts.h"

#include <QLocale>

#include "Lorvane/views/Localized.h"

namespace lorvane {

namespace {

// Turns the state of an import into the localized words that its screens show or speak. No
// function keeps anything between calls; the text follows from the arguments and the current
// language and locale. Numbers are grouped by one helper, and the stage titles are reused in the
// bar's line and the announcements. Where a result is optional, an empty one means there is
// nothing to show or say. The card's texts are chosen by the card first, and the status only
// refines some of them.
QString grouped(std::int64_t value) { return QLocale().toString(qlonglong(value)); }

}  // namespace

QString ImportTexts::stageTitle(LibraryImportStage stage) {
    switch (stage) {
        case LibraryImportStage::songs: return tr("Songs");
        case LibraryImportStage::identifyingArtists: return tr("Identifying artists");
        case LibraryImportStage::albums: return tr("Albums");
        case LibraryImportStage::artists: return tr("Artists");
        case LibraryImportStage::playlists: return tr("Playlists");
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler can
    // warn when a new stage has no title.
    return {};
}

std::optional<QString> ImportTexts::countText(const LibraryImportRun& run, LibraryImportStage stage) {
    const std::int64_t count = run.count(stage);
    // With a total, a count of zero still shows, as "0 of 200". Without one, this stage falls
    // through to the plain count like the others.
    if (stage == LibraryImportStage::identifyingArtists && run.identifyingTotal && *run.identifyingTotal > 0) {
        return format(tr("%@ of %@"), {grouped(count), grouped(*run.identifyingTotal)});
    }
    // A stage that has read nothing yet has no count text, so callers decide what stands in its
    // place; ImportStepRow shows an empty label.
    if (count < 1) return std::nullopt;
    return grouped(count);
}

QString ImportTexts::accessibilityValue(const LibraryImportRun& run, LibraryImportStage stage) {
    // Adds the same count the row displays, so a running stage reads "Step in progress, 50 of
    // 200"; without a count the text stays as it is.
    const auto withCount = [&](QString text) {
        if (const auto count = countText(run, stage)) text += QStringLiteral(", ") + *count;
        return text;
    };
    switch (run.stageStatus(stage)) {
        case LibraryImportStageStatus::done: return withCount(tr("Step done"));
        case LibraryImportStageStatus::running: return withCount(tr("Step in progress"));
        // A waiting stage leaves its count out, even if the run holds one.
        case LibraryImportStageStatus::waiting: return tr("Waiting");
    }
    return {};
}

// Uses the plain count of the run's current stage, without the total even while artists are
// identified. Below 1 the line names the stage alone.
std::optional<QString> ImportTexts::barText(const std::optional<LibraryImportRun>& run) {
    if (!run) return std::nullopt;
    const QString title = stageTitle(run->stage);
    const std::int64_t count = run->count(run->stage);
    if (count < 1) return format(tr("Importing: %@"), {title});
    return format(tr("Importing: %@ · %@"), {title, grouped(count)});
}

QString ImportTexts::elapsed(std::chrono::seconds seconds) {
    // A negative duration is treated as zero.
    const std::int64_t total = std::max<std::int64_t>(seconds.count(), 0);
    const std::int64_t minutes = total / 60;
    const std::int64_t rest = total % 60;
    QStringList units;
    if (minutes > 0) units << grouped(minutes) + tr("m");
    // Seconds are left out only when there are minutes to show: 120 gives "2m", while 0 still
    // gives "0s", so the list of units is never empty.
    if (rest > 0 || minutes == 0) units << grouped(rest) + tr("s");
    return format(tr("Running for %@"), {units.join(QLatin1Char(' '))});
}

std::optional<QString> ImportTexts::stageAnnouncement(const std::optional<LibraryImportStage>& stage) {
    if (!stage) return std::nullopt;
    return format(tr("Now importing: %@"), {stageTitle(*stage)});
}

std::optional<QString> ImportTexts::outcomeAnnouncement(const LibraryImportStatus& from, const LibraryImportStatus& to) {
    // Speaks only when a run has just ended. A later change between two finished states, such as
    // from failed to interrupted, stays silent.
    if (!from.isRunning()) return std::nullopt;
    if (to.is<LibraryImportStatus::Failed>()) return tr("Could not import");
    if (const auto* completed = std::get_if<LibraryImportStatus::Completed>(&to.value())) {
        return completed->totals.isEmpty() ? tr("Your library is empty") : tr("All set! Your library is here");
    }
    if (to.is<LibraryImportStatus::Interrupted>()) return tr("Import stopped");
    // Reached when the run goes on, for example with only new counts, or gives way to a status not
    // named above.
    return std::nullopt;
}

// Each face is filled by position: kicker, title, body, primary label, notNow. The status is read
// only for the running and failed cards; the others have fixed texts.
ImportTexts::Face ImportTexts::face(LibraryImportCard card, const LibraryImportStatus& status) {
    switch (card) {
        case LibraryImportCard::firstAccess:
            return {tr("Let’s go"), tr("Bring your library into Lorvane"),
                    tr("Import your songs, albums, artists and playlists from Apple Music to find them here. It’s "
                       "optional: Lorvane works without importing."),
                    tr("Import library"), true};
        case LibraryImportCard::running: {
            const auto run = status.run();
            // The card may say running while the status carries no run; the texts are then those
            // of the songs stage.
            const LibraryImportStage stage = run ? run->stage : LibraryImportStage::songs;
            // The kicker and the body look at the stage separately. Songs and identifying artists
            // each have a text of their own, while albums, artists and playlists combine "Songs
            // done" with the general advice on waiting.
            return {stage == LibraryImportStage::songs ? tr("Bringing in your songs") : tr("Songs done, moving on"),
                    tr("Importing your library"),
                    stage == LibraryImportStage::identifyingArtists
                        ? tr("Songs are done. Now the artists: large libraries take longer here, and the number keeps "
                             "climbing.")
                        : tr("Large libraries can take 10 minutes or more. You can keep using Lorvane."),
                    {}, false};
        }
        case LibraryImportCard::interrupted:
            return {tr("That’s fine, just start again"), tr("Import stopped"),
                    tr("Nothing was saved and your Apple Music didn’t change. Start again whenever you like."),
                    tr("Import again"), true};
        case LibraryImportCard::closedWhileImporting:
            return {tr("No problem"), tr("Lorvane closed during the import"),
                    tr("So nothing was saved, and your Apple Music didn’t change. Import again?"), tr("Import again"),
                    true};
        case LibraryImportCard::failed: {
            // This is null when the status is not a failure. Both flags are then false, and the
            // body says that the import was interrupted and nothing was saved.
            const auto* failed = std::get_if<LibraryImportStatus::Failed>(&status.value());
            const bool apple = failed && failed->cause == LibraryImportFailureCause::appleRequest;
            const bool keeps = failed && failed->keepsPreviousLibrary;
            QString body;
            // Two questions choose among four bodies: the cause picks the opening sentence, and
            // keepsPreviousLibrary decides between the previous library staying and nothing having
            // been saved.
            if (apple) {
                body = keeps ? tr("Apple Music did not accept Lorvane’s request to read your library. Your previous "
                                  "library stays as it was and your Apple Music didn’t change. Try again in a moment.")
                             : tr("Apple Music did not accept Lorvane’s request to read your library. Nothing was "
                                  "saved and your Apple Music didn’t change. Try again in a moment.");
            } else {
                body = keeps ? tr("The import was interrupted before it finished. Your previous library stays as it "
                                  "was and your Apple Music didn’t change. Try again in a moment.")
                             : tr("The import was interrupted before it finished. Nothing was saved and your Apple "
                                  "Music didn’t change. Try again in a moment.");
            }
            return {tr("Not this time"), tr("Could not import"), body, tr("Try again"), true};
        }
        case LibraryImportCard::emptyResult:
            return {tr("A blank page"), tr("Your library is empty"),
                    tr("The import finished, but your Apple Music library has no songs. Search for a song or explore "
                       "the catalog; whatever you add to your account comes in with the next import."),
                    {}, false};
        case LibraryImportCard::completed:
            return {tr("Finished"), tr("All set! Your library is here"),
                    tr("Your library’s information is now in Lorvane. No audio was downloaded."), tr("Open library"),
                    false};
    }
    return {};
}

// Looks at access alone: without it, even a face with an empty primary label gets the connect
// text. Whether a face has a primary button must therefore be read from face.primary, not from
// this result.
QString ImportTexts::primaryLabel(const Face& face, bool isAuthorized) {
    return isAuthorized ? face.primary : tr("Connect Apple Music");
}

}  // namespace lorvane
