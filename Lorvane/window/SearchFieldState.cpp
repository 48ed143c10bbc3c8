// The search field's rules.
#include "Lorvane/window/SearchFieldState.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Derives everything the field shows from one Inputs value, then answers keys from that result:
// effect() reads the flags set here, so it agrees with what is on screen. submitTerm() needs no
// state and only ranks its three sources.
SearchFieldState SearchFieldState::of(const Inputs& inputs) {
    SearchFieldState state;
    state.hasSuggestions = !inputs.suggestions.empty();
    state.queryEmpty = inputs.query.empty();
    state.showsClear = !inputs.query.empty();
    // Focus alone opens nothing: there must be a suggestion, a load or an error to show.
    state.showsDropdown = inputs.focused && (inputs.isLoading || state.hasSuggestions || inputs.hasError);
    // Loading wins over an error, so a retry shows as loading even while the old error is still
    // set.
    state.status = inputs.isLoading ? Status::loading : inputs.hasError ? Status::unavailable : Status::none;
    if (state.showsDropdown) {
        for (std::size_t index = 0; index < inputs.suggestions.size(); ++index) {
            const CatalogSearchSuggestion& suggestion = inputs.suggestions[index];
            state.rows.push_back({QString::fromStdString(suggestion.displayTerm), suggestion.searchTerm,
                                  inputs.selectedIndex == static_cast<std::int64_t>(index)});
        }
        // Three suggestions while loading give 3 * 44 + 2 * 8 + 32 = 180; an error without
        // suggestions gives 16 + 32 = 48.
        state.dropdownHeight = static_cast<int>(inputs.suggestions.size()) * rowHeight + 2 * inset +
                               (state.status != Status::none ? statusRowHeight : 0);
    }
    const PageLoad::Case load = inputs.pageLoad.kind();
    state.busy = load == PageLoad::Case::loading || load == PageLoad::Case::slow || inputs.isResolvingCredit ||
                 inputs.isSyncing;
    // A sync names itself even when a page is loading too.
    if (state.busy) state.busyLabel = inputs.isSyncing ? tr("Syncing library") : tr("Loading");
    return state;
}

SearchFieldState::Effect SearchFieldState::effect(Key key) const {
    switch (key) {
        case Key::down:
            // A drop-down with only its status row has nothing to move through, so the arrows stay
            // with the field.
            return showsDropdown && hasSuggestions ? Effect::moveDown : Effect::none;
        case Key::up:
            return showsDropdown && hasSuggestions ? Effect::moveUp : Effect::none;
        case Key::escape:
            // Escape still cancels with the drop-down closed, as long as text remains in the
            // field.
            return showsDropdown || !queryEmpty ? Effect::cancel : Effect::none;
        case Key::submit:
            return Effect::submit;
        case Key::other:
            return Effect::none;
    }
    return Effect::none;
}

std::string SearchFieldState::submitTerm(const std::optional<std::string>& given,
                                         const std::optional<std::string>& highlighted, const std::string& query) {
    // Presence decides, not content: a given but empty string still wins over the highlighted
    // term.
    if (given) return *given;
    if (highlighted) return *highlighted;
    return query;
}

}  // namespace lorvane
