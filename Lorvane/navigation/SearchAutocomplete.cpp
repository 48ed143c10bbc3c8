// Debounced, generation-fenced suggestion reads.
#include "Lorvane/navigation/SearchAutocomplete.h"

#include <QCoreApplication>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/navigation/CatalogSearch.h"

namespace lorvane {

// Turns typed text into a list of suggestions after a pause, and keeps the list's keyboard
// selection, loading flag and error text in step. Each request first goes through cancel, which
// clears the state and draws a new generation_, then spawns runRequest with that value. After
// every wait the coroutine compares its own generation with the model's, so a late answer from an
// older request cannot write over a newer one. The setters emit only when the value really
// changes.
SearchAutocomplete::SearchAutocomplete(async::Duration debounce, std::optional<Gateway> gateway,
                                       async::Executor& executor, async::ContinuousClock& clock)
    : debounce_(debounce), gateway_(std::move(gateway)), executor_(executor), clock_(clock) {}

std::string SearchAutocomplete::unavailableMessage() {
    return QCoreApplication::translate("SearchAutocomplete", "Suggestions are unavailable. You can still search.")
        .toStdString();
}

void SearchAutocomplete::setSuggestions(std::vector<CatalogSearchSuggestion> suggestions) {
    if (suggestions_ == suggestions) return;
    suggestions_ = std::move(suggestions);
    emit suggestionsChanged();
}

void SearchAutocomplete::setIsLoading(bool loading) {
    if (isLoading_ == loading) return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

void SearchAutocomplete::setSelectedIndex(std::optional<std::int64_t> index) {
    if (selectedIndex_ == index) return;
    selectedIndex_ = index;
    emit selectedIndexChanged();
}

void SearchAutocomplete::setErrorMessage(std::optional<std::string> message) {
    if (errorMessage_ == message) return;
    errorMessage_ = std::move(message);
    emit errorMessageChanged();
}

void SearchAutocomplete::cancel() {
    // Renewed before anything else, so that a read which finishes despite the cancel already
    // counts as stale.
    generation_ = UUID::random();
    if (requestTask_) requestTask_.cancel();
    requestTask_ = {};
    if (catalog_ != nullptr) catalog_->cancelSuggestionReads();
    setSuggestions({});
    setSelectedIndex(std::nullopt);
    setIsLoading(false);
    setErrorMessage(std::nullopt);
}

void SearchAutocomplete::request(const std::string& text, NavigationCatalog& catalog) {
    cancel();
    catalog_ = &catalog;
    const auto term = CatalogSearch::suggestionTerm(text);
    if (!term) return;
    // The flag goes up before the debounce, so loading covers the pause as well as the read.
    setIsLoading(true);
    // generation_ is copied after cancel has renewed it; the QPointer turns null if the model is
    // destroyed while the task still runs.
    auto body = [model = QPointer<SearchAutocomplete>(this), generation = generation_, term = *term,
                 catalog = &catalog]() { return runRequest(model, generation, term, catalog); };
    requestTask_ = async::spawn(executor_, std::move(body));
}

async::Task<void> SearchAutocomplete::runRequest(QPointer<SearchAutocomplete> model, UUID generation,
                                                 std::string term, NavigationCatalog* catalog) {
    if (!model) co_return;
    const auto current = [&model, &generation] { return model && model->generation_ == generation; };
    // A copy in the coroutine's own frame, so the function stays alive during its read even if the
    // model goes.
    const std::optional<Gateway> gateway = model->gateway_;
    bool failed = false;
    try {
        co_await model->clock_.sleep(model->debounce_);
        async::checkCancellation();
        if (!current()) co_return;
        std::vector<CatalogSearchSuggestion> answer;
        if (gateway) {
            answer = co_await (*gateway)(term);
        } else {
            answer = co_await catalog->suggestions(term);
        }
        async::checkCancellation();
        if (current()) {
            model->setSuggestions(CatalogSearchSuggestion::sanitized(answer));
            model->setSelectedIndex(std::nullopt);
        }
    } catch (const async::CancellationError&) {
    } catch (...) {
        failed = true;
    }
    if (failed && current()) model->setErrorMessage(unavailableMessage());
    // A superseded run must not touch these: by then the flag and the handle belong to the newer
    // request.
    if (current()) {
        model->setIsLoading(false);
        model->requestTask_ = {};
    }
}

void SearchAutocomplete::moveSelection(std::int64_t delta) {
    const auto count = static_cast<std::int64_t>(suggestions_.size());
    if (count == 0 || delta == 0) return;
    if (!selectedIndex_) {
        setSelectedIndex(delta >= 1 ? 0 : count - 1);
        return;
    }
    // delta % count lies above -count, so adding count keeps the sum from going negative: with 5
    // suggestions, index 0 and delta -1 give (0 - 1 + 5) % 5 = 4.
    setSelectedIndex(((*selectedIndex_ + (delta % count)) + count) % count);
}

std::optional<std::string> SearchAutocomplete::selectedSuggestion() const {
    // The range check matters because cancel empties the list, and signals that, before it clears
    // the index.
    if (!selectedIndex_ || *selectedIndex_ < 0 || *selectedIndex_ >= static_cast<std::int64_t>(suggestions_.size())) {
        return std::nullopt;
    }
    return suggestions_[static_cast<std::size_t>(*selectedIndex_)].searchTerm;
}

}  // namespace lorvane
