// The notice's table of loads.
#include "Lorvane/pages/PageLoadNoticeState.h"

#include "Lorvane/pages/PageLoadTexts.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

// Maps each kind of load to one complete notice value, which the notice compares with its last one
// to decide whether to rebuild. Texts for failures and retry titles come from the shared load
// texts, so they match those of the load-more control.
PageLoadNoticeState PageLoadNoticeState::of(const PageLoad& load) {
    auto busyLine = [](QString text) {
        return PageLoadNoticeState{.form = Form::line, .text = std::move(text), .busy = true};
    };
    switch (load.kind()) {
        // The page's own content stands in these cases, so the default value, with no form, hides
        // the notice; a failed extra read is reported by the load-more control instead.
        case PageLoad::Case::ready:
        case PageLoad::Case::loadingMore:
        case PageLoad::Case::moreFailed: return {};
        case PageLoad::Case::loading: return busyLine(tr("Loading music…"));
        case PageLoad::Case::slow: return busyLine(tr("Taking longer than usual. Lorvane keeps trying."));
        case PageLoad::Case::refreshing: return busyLine(tr("Updating. What was saved is still here."));
        case PageLoad::Case::keptSaved:
            return {.form = Form::line,
                    .text = tr("Couldn’t update now. You’re seeing the saved version."),
                    .busy = false,
                    .symbol = QStringLiteral("clock.arrow.circlepath"),
                    .retryTitle = PageLoadTexts::retryTitle(load)};
        case PageLoad::Case::failed: {
            // Resolved once so that the sentence and the symbol describe the same reason.
            const PageLoad::Reason reason = load.reason().value_or(PageLoad::Reason::unknown);
            return {.form = Form::failure,
                    .text = PageLoadTexts::message(reason),
                    .busy = false,
                    .symbol = PageLoadTexts::symbol(reason),
                    .retryTitle = PageLoadTexts::retryTitle(load)};
        }
    }
    return {};
}

}  // namespace lorvane
