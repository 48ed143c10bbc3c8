// The suggestion list under the catalog search field: a debounced read of a handful of
// suggestions for the trimmed text, with a keyboard selection, a loading flag and an error text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Lorvane/navigation/NavigationCatalog.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"

namespace lorvane {

class SearchAutocomplete final : public QObject {
    Q_OBJECT

public:
    using Gateway = std::function<async::Task<std::vector<CatalogSearchSuggestion>>(std::string)>;

    // The search field uses a quarter of a second and no gateway.
    SearchAutocomplete(async::Duration debounce, std::optional<Gateway> gateway, async::Executor& executor,
                       async::ContinuousClock& clock);

    const std::vector<CatalogSearchSuggestion>& suggestions() const { return suggestions_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<std::int64_t>& selectedIndex() const { return selectedIndex_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }

    void request(const std::string& text, NavigationCatalog& catalog);
    void cancel();
    // +1 for the down arrow, -1 for the up arrow; wraps at both ends.
    void moveSelection(std::int64_t delta);
    std::optional<std::string> selectedSuggestion() const;

    static std::string unavailableMessage();

signals:
    void suggestionsChanged();
    void isLoadingChanged();
    void selectedIndexChanged();
    void errorMessageChanged();

private:
    static async::Task<void> runRequest(QPointer<SearchAutocomplete> model, UUID generation, std::string term,
                                        NavigationCatalog* catalog);
    void setSuggestions(std::vector<CatalogSearchSuggestion> suggestions);
    void setIsLoading(bool loading);
    void setSelectedIndex(std::optional<std::int64_t> index);
    void setErrorMessage(std::optional<std::string> message);

    std::vector<CatalogSearchSuggestion> suggestions_;
    bool isLoading_ = false;
    std::optional<std::int64_t> selectedIndex_;
    std::optional<std::string> errorMessage_;
    const async::Duration debounce_;
    const std::optional<Gateway> gateway_;
    UUID generation_ = UUID::random();
    // The service of the newest request, whose suggestion reads a cancel ends; it outlives the field.
    NavigationCatalog* catalog_ = nullptr;
    async::TaskHandle<void> requestTask_;
    async::Executor& executor_;
    async::ContinuousClock& clock_;
};

}  // namespace lorvane
