// Explore: the model of the Explore page: the shown section, the selected item, the filter text,
// the page's rows, whether more can be read and the page's load state. A first read paints from
// the saved answer; later pages merge into what is shown; while the page is the window's, its
// songs are the open page's songs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Lorvane/explore/CuratorAlbumState.h"
#include "Lorvane/explore/ExploreCatalog.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/SearchExplore.h"
#include "Lorvane/navigation/SlowReadWatch.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CatalogExploreSection.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

class Explore final : public QObject, public SearchExplore {
    Q_OBJECT

public:
    // catalog and navigation outlive the model.
    Explore(ExploreCatalog& catalog, Navigation& navigation, async::Executor& executor, async::ContinuousClock& clock);
    ~Explore() override;

    bool isExploring() const override { return isExploring_; }
    CatalogExploreSection section() const { return section_; }
    const std::optional<CatalogExploreItem>& selected() const { return selected_; }
    const std::string& query() const { return query_; }
    const std::vector<CatalogExploreItem>& items() const { return items_; }
    const std::vector<MusicResource>& resources() const { return resources_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    bool hasMore() const { return hasMore_; }
    const PageLoad& load() const { return load_; }
    CuratorAlbumState& albumDiscovery() { return *albumDiscovery_; }
    std::int64_t offset() const { return offset_; }
    const std::optional<std::string>& nextReference() const { return nextReference_; }
    // Renewed by every read that starts and by a cancel: an answer of an older one is dropped.
    const UUID& generation() const { return generation_; }
    SlowReadWatch& slowWatch() { return slowWatch_; }
    ExploreCatalog& catalog() { return catalog_; }

    // Enters the Explore page and reads the current section.
    async::Task<void> open();
    // One read of the current section (the next page with more), then the songs to the open page.
    async::Task<void> loadSection(bool more);
    // Clears the selection and the query; reads nothing.
    void selectSection(CatalogExploreSection section);
    void setExploring(bool exploring) override;
    // Stops the running read; the load state becomes ready.
    void cancel() override;
    async::Task<void> reload() override { return loadSection(false); }
    // Every store notifies.
    void setSelected(std::optional<CatalogExploreItem> item);
    void setQuery(std::string query);
    // Snapshot mode shows fixed items and load states without a read.
    void setItems(std::vector<CatalogExploreItem> items);
    void setLoad(const PageLoad& load);

    // The open page's scope while exploring: section, ":", selected id, ":", query.
    std::string stateKey() const;
    // The identity of a curator's albums: kind, ":", id, ":", the catalog's generation.
    std::string reloadKey(const CatalogExploreItem& item) const;

signals:
    void isExploringChanged();
    void sectionChanged();
    void selectedChanged();
    void queryChanged();
    void itemsChanged();
    void resourcesChanged();
    void tracksChanged();
    void hasMoreChanged();
    void loadChanged();
    void offsetChanged();
    void nextReferenceChanged();
    void generationChanged();
    // Explore is about to open (the search gives way to it).
    void opening();
    // The catalog dropped its caches: every reloadKey and context key built before is stale.
    void catalogGenerationChanged();

private:
    void setOffset(std::int64_t offset);
    void setNextReference(std::optional<std::string> reference);
    static async::Task<void> readSection(QPointer<Explore> model, bool more);
    static void markSlow(const QPointer<Explore>& model, const UUID& generation);
    void applyPage(const CatalogExplorePage& page, bool more);
    void settle(const UUID& generation);
    void renewGeneration();
    std::int64_t advance(const CatalogExplorePage& page) const;

    void setIsExploring(bool value);
    void setResources(std::vector<MusicResource> resources);
    void setTracks(std::vector<Track> tracks);
    void setHasMore(bool value);

    bool isExploring_ = false;
    CatalogExploreSection section_ = CatalogExploreSection::charts;
    std::optional<CatalogExploreItem> selected_;
    std::string query_;
    std::vector<CatalogExploreItem> items_;
    std::vector<MusicResource> resources_;
    std::vector<Track> tracks_;
    bool hasMore_ = false;
    PageLoad load_ = PageLoad::ready();
    std::unique_ptr<CuratorAlbumState> albumDiscovery_;
    std::int64_t offset_ = 0;
    std::optional<std::string> nextReference_;
    UUID generation_ = UUID::random();
    async::TaskHandle<CatalogExplorePage> task_;
    SlowReadWatch slowWatch_;
    ExploreCatalog& catalog_;
    Navigation& navigation_;
    async::Executor& executor_;
};

}  // namespace lorvane
