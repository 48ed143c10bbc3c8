// What the open page lists: its filter, row limit and sort, and the songs, resources, local
// playlists, home content, album discs and playlist occurrences derived through the caches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "Lorvane/navigation/NavigationLibrary.h"
#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/navigation/OpenPage.h"
#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/navigation/AlbumDiscSection.h"
#include "LorvaneCore/navigation/BrowseDerivationCache.h"
#include "LorvaneCore/navigation/BrowseResourceList.h"
#include "LorvaneCore/navigation/BrowseTrackList.h"
#include "LorvaneCore/navigation/HomeSelection.h"
#include "LorvaneCore/navigation/NavigationPage.h"

namespace lorvane {

class BrowseList final : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t pageStep = 50;

    BrowseList(BrowseDerivationCache& browseCache, OpenPage& page, NavigationUserData& userData,
               NavigationLibrary& library, const WallClock& wallClock);

    const std::string& browseFilter() const { return browseFilter_; }
    std::int64_t browseLimit() const { return browseLimit_; }
    BrowseSort collectionSort() const { return collectionSort_; }

    // Both start the list again at 50 rows, also for the value already set.
    void applyBrowseFilter(std::string filter);
    void setCollectionSort(BrowseSort sort);
    void setBrowseLimit(std::int64_t limit);
    // Grows the limit by one step and always notifies, also when nothing visible changes.
    void growLimit();

    // Read through positions into the list the songs come from: valid until the next change
    // of the page, the user's data or the list's settings. Copy what must outlive that.
    BrowseTrackList tracks();
    BrowseResourceList resources();
    const std::vector<LocalPlaylist>& localPlaylists();
    const HomeSelection& home();
    std::int64_t visibleCount();
    bool hasMultipleDiscs() const;
    std::vector<AlbumDiscSection> discSections();
    bool trackOccurrencePage() const;
    const std::vector<QueueEntry>& trackOccurrences();
    bool isLibraryStart();
    std::optional<LibraryImportCard> importPrompt();
    bool showsListeningHistoryNotice();

    void restore(const NavigationPage& page);
    void reset();

    BrowseDerivationCache& browseCache() { return browseCache_; }

signals:
    void browseFilterChanged();
    void browseLimitChanged();
    void collectionSortChanged();

private:
    BrowseDerivationKey key(std::vector<std::uint64_t> revisions) const;
    // The list the songs of a collection are taken from.
    const std::vector<Track>& songSource(std::optional<BrowseCollection> collection) const;
    // The list the resources of a collection are taken from.
    const std::vector<MusicResource>& resourceSource(std::optional<BrowseCollection> collection,
                                                     BrowseCategory category) const;
    void resetLimit();
    bool isBusy() const;

    std::string browseFilter_;
    std::int64_t browseLimit_ = pageStep;
    BrowseSort collectionSort_ = BrowseSort::original;
    BrowseDerivationCache& browseCache_;
    OpenPage& page_;
    NavigationUserData& userData_;
    NavigationLibrary& library_;
    const WallClock& wallClock_;
};

}  // namespace lorvane
