// The catalog search: the field's text, a debounced search for the trimmed term painted first
// from the saved answer, later pages merged into the open page, the state history pages keep,
// opening an artist or album named on a song, and the suggestions while the field has focus.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/NavigationCatalog.h"
#include "Lorvane/navigation/NavigationSearch.h"
#include "Lorvane/navigation/SearchAttribution.h"
#include "Lorvane/navigation/SearchAutocomplete.h"
#include "Lorvane/navigation/SearchExplore.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "Lorvane/access/AccessState.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/navigation/PageSearch.h"

namespace lorvane {

class Search final : public QObject, public NavigationSearch {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds debounce{300};

    using SearchCatalog = std::function<async::Task<CatalogResults>(std::string, std::int64_t)>;

    Search(NavigationCatalog& catalog, Navigation& navigation, SearchExplore& explore, SearchAttribution& attribution,
           const AccessState& access, async::Executor& executor, async::ContinuousClock& clock);
    ~Search() override;

    const std::string& query() const { return query_; }
    const std::optional<std::string>& searchTerm() const { return searchTerm_; }
    std::int64_t searchOffset() const { return searchOffset_; }
    bool searchHasMore() const { return searchHasMore_; }
    bool searchAnswered() const { return searchAnswered_; }
    const PageLoad& more() const { return more_; }
    bool isResolvingCredit() const { return isResolvingCredit_; }

    void setQuery(std::string query);
    void setSearchTerm(std::optional<std::string> term);
    // Snapshot mode shows an answered search and its load-more state without a read.
    void setSearchAnswered(bool answered);
    void setSearchHasMore(bool hasMore);
    void setMore(const PageLoad& more);
    // What the Explore page's opening asks of the search.
    void clearForExplore();

    void submit(const std::string& text);
    void start();
    void stop() override;
    void leaveSearch() override;
    void reset();
    void loadMore() override;
    bool canLoadMore() const override;
    PageSearch saveState() const override;
    void restoreState(const PageSearch& state) override;
    async::Task<void> openResource(std::optional<MusicResource> resource, std::string name, BrowseCategory category);
    async::Task<std::vector<MusicResource>> resolveCredit(Track track, BrowseCategory category);
    void requestSuggestions(SearchAutocomplete& autocomplete, bool focused);
    // The search's part of a retry: the term goes back into the field and runs again.
    void retry() override;
    async::Task<void> reloadExplore() override { return explore_.reload(); }

    // Reads one page of results; the catalog service's search unless replaced.
    SearchCatalog searchCatalog;

    // Becomes the navigation's search and the open page's term, until it is destroyed.
    void connectNavigation();

signals:
    void queryChanged();
    void searchTermChanged();
    void searchOffsetChanged();
    void searchHasMoreChanged();
    void moreChanged();
    void isResolvingCreditChanged();
    void searchAnsweredChanged();

private:
    async::Task<void> performSearch();
    async::Task<void> loadMorePage();
    static async::Task<void> readMore(QPointer<Search> search, std::string term, std::int64_t offset,
                                      UUID generation);
    void finishMore(const UUID& token, const UUID& generation);
    async::Task<void> searchByName(std::string name, BrowseCategory category);
    async::Task<void> awaitSearchTask();
    void setSearchOffset(std::int64_t offset);
    void setIsResolvingCredit(bool resolving);
    bool isResultsPage() const;
    bool isMoreBusy() const;

    std::string query_;
    std::optional<std::string> searchTerm_;
    std::int64_t searchOffset_ = 0;
    bool searchHasMore_ = false;
    bool searchAnswered_ = false;
    PageLoad more_ = PageLoad::ready();
    bool isResolvingCredit_ = false;
    bool connected_ = false;
    async::TaskHandle<std::optional<SongAttribution>> creditRead_;
    // Tells the running credit read from one that replaced it.
    std::optional<UUID> creditReadID_;
    async::TaskHandle<void> searchTask_;
    async::TaskHandle<void> moreTask_;
    std::optional<UUID> moreRead_;
    NavigationCatalog& catalog_;
    Navigation& navigation_;
    SearchExplore& explore_;
    SearchAttribution& attribution_;
    const AccessState& access_;
    async::Executor& executor_;
    async::ContinuousClock& clock_;
};

}  // namespace lorvane
