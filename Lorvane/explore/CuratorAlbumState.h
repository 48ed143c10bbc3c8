// CuratorAlbumState: the albums found in one curator's playlists for the Explore screen, page by
// page from the cursor of the last page, bound to one context (curator, locale, catalog
// generation): another context starts over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Lorvane/explore/ExploreCatalog.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/explore/CuratorAlbumCursor.h"
#include "LorvaneCore/explore/CuratorAlbumEvidence.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class CuratorAlbumState final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t albumLimit = 50;

    explicit CuratorAlbumState(async::Executor& executor);
    ~CuratorAlbumState() override;

    const std::vector<MusicResource>& albums() const { return albums_; }
    const std::vector<CuratorAlbumEvidence>& evidence() const { return evidence_; }
    bool isLoading() const { return isLoading_; }
    bool hasMore() const { return hasMore_; }
    bool reachedLimit() const { return reachedLimit_; }
    bool partialFailure() const { return partialFailure_; }
    bool failed() const { return failed_; }
    const std::optional<std::string>& context() const { return context_; }
    const std::optional<CuratorAlbumCursor>& cursor() const { return cursor_; }
    bool loaded() const { return loaded_; }

    // kind, ":", id, ":", locale, ":", the catalog's generation.
    static std::string contextKey(const CatalogExploreItem& curator, const ExploreCatalog& catalog);

    // Starts over for a new context, then reads the first page unless it has arrived.
    async::Task<void> load(CatalogExploreItem curator, ExploreCatalog& catalog);
    // The next page of the current context, when more can be read or the last read failed.
    async::Task<void> loadMore(CatalogExploreItem curator, ExploreCatalog& catalog);
    void cancel();

signals:
    void albumsChanged();
    void evidenceChanged();
    void isLoadingChanged();
    void hasMoreChanged();
    void reachedLimitChanged();
    void partialFailureChanged();
    void failedChanged();

private:
    void reset(const std::string& key);
    static async::Task<void> perform(QPointer<CuratorAlbumState> state, CatalogExploreItem curator,
                                     ExploreCatalog* catalog);
    void apply(const CuratorAlbumDiscoveryPage& page);
    void settle(const UUID& generation);

    void setAlbums(std::vector<MusicResource> albums);
    void setEvidence(std::vector<CuratorAlbumEvidence> evidence);
    void setFlag(bool& field, bool value, void (CuratorAlbumState::*signal)());

    std::vector<MusicResource> albums_;
    std::vector<CuratorAlbumEvidence> evidence_;
    bool isLoading_ = false;
    bool hasMore_ = false;
    bool reachedLimit_ = false;
    bool partialFailure_ = false;
    bool failed_ = false;
    std::optional<std::string> context_;
    std::optional<CuratorAlbumCursor> cursor_;
    bool loaded_ = false;
    UUID generation_ = UUID::random();
    async::TaskHandle<CuratorAlbumDiscoveryPage> operation_;
    async::Executor& executor_;
};

}  // namespace lorvane
