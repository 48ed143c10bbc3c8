// The load-more control's texts by load.
#include "Lorvane/pages/LoadMoreState.h"

#include "Lorvane/pages/PageLoadTexts.h"

namespace lorvane {

// Derives the whole look of the load-more button from one load, so a caller can compare two
// results and skip an unchanged one.
LoadMoreState LoadMoreState::of(const PageLoad& load, const QString& label, const std::optional<QString>& subject) {
    LoadMoreState state;
    state.busy = load.isBusy();
    state.enabled = !state.busy;
    const bool failed = load.kind() == PageLoad::Case::moreFailed;
    // A failure without a reason still gets a sentence.
    if (failed) state.message = PageLoadTexts::message(load.reason().value_or(PageLoad::Reason::unknown));
    state.title = failed ? PageLoadTexts::retryTitle(load) : label;
    state.accessibleName = state.title;
    // Title "Load more" with subject "Songs" reads "Load more: Songs".
    if (subject) state.accessibleName += QStringLiteral(": ") + *subject;
    return state;
}

}  // namespace lorvane
