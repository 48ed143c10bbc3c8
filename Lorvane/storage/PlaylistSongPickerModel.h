// PlaylistSongPickerModel: the model of the sheet that adds songs to a local playlist. Library
// songs are filtered at once and shown 50 at a time; catalog songs come 25 a page, the first page
// 0.3 s after the last change of the query. Every request carries a generation, so an answer for
// an old query never lands.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"
#include "Lorvane/storage/SongSearchCatalog.h"

namespace lorvane {

// Holds what the song picker shows and has selected, and emits one signal when any of it changes.
// Searching, loading more, toggling and cancelling change the fields through a helper that
// compares first, so setting an equal value stays silent. Paging state is kept beside the visible
// fields and changes without a signal. The catalog, executor and clock are held by reference and
// must outlive the model.
class PlaylistSongPickerModel final : public QObject {
    Q_OBJECT
public:
    enum class Source { library, appleMusic };

    static constexpr std::size_t maximumSelection = 500;
    static constexpr std::size_t libraryPageSize = 50;
    static constexpr std::size_t catalogPageSize = 25;
    // In code points of the trimmed query.
    static constexpr std::size_t maximumQueryLength = 200;

    PlaylistSongPickerModel(SongSearchCatalog& catalog, async::Executor& executor, async::ContinuousClock& clock,
                            QObject* parent = nullptr);
    ~PlaylistSongPickerModel() override;

    // The query as it was given, untrimmed; it is trimmed again for each catalog request.
    const std::string& query() const { return query_; }
    Source source() const { return source_; }
    const std::vector<Track>& results() const { return results_; }
    const std::set<ResourceID>& selectedIDs() const { return selectedIDs_; }
    const std::vector<Track>& selectedTracks() const { return selectedTracks_; }
    bool isLoading() const { return isLoading_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    bool hasMore() const { return hasMore_; }
    int nextOffset() const { return static_cast<int>(nextOffset_); }

    void search(const std::string& query, Source source, const std::vector<Track>& librarySongs);
    void loadMore();
    void toggle(const Track& track);
    void cancel();

signals:
    // Carries no detail and comes once per field changed, so one search can emit it several times.
    void changed();

private:
    void revealLibraryPage();
    void startCatalogLoad(std::string text, std::size_t offset, bool debounced);
    async::Task<void> loadPage(std::string text, std::size_t offset, bool debounced, UUID generation);
    void finishLoad(const UUID& generation);

    // T is deduced from both arguments, so the value must have exactly the field's type; that is
    // why callers spell out an empty optional or vector.
    template <class T>
    void assign(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        emit changed();
    }

    std::string query_;
    Source source_ = Source::library;
    std::vector<Track> results_;
    // Holds the same songs as selectedTracks_, by identity for quick lookup; the vector keeps the
    // order in which they were chosen. Both must change together.
    std::set<ResourceID> selectedIDs_;
    std::vector<Track> selectedTracks_;
    bool isLoading_ = false;
    std::optional<std::string> errorMessage_;
    bool hasMore_ = false;

    SongSearchCatalog& catalog_;
    async::Executor& executor_;
    async::ContinuousClock& clock_;
    std::chrono::milliseconds debounce_{300};
    // Every match of the current library search, without repeats; results_ holds the part revealed
    // so far. Empty for a catalog search.
    std::vector<Track> filteredLibrary_;
    // For the library, the index of the first match not yet revealed; for the catalog, the offset
    // of the next request.
    std::size_t nextOffset_ = 0;
    // Replaced by each cancel(), and so by each search; loading a further page keeps it.
    UUID generation_ = UUID::random();
    async::TaskHandle<void> requestTask_;
};

}  // namespace lorvane
