// Browse lists derived from the open page, the user's data and the library, memoised by key.
#include "Lorvane/navigation/BrowseList.h"

#include <algorithm>

#include "LorvaneCore/library/LibraryImportPresentation.h"
#include "LorvaneCore/navigation/AlbumTrackSequence.h"
#include "LorvaneCore/navigation/BrowseDerivation.h"

namespace lorvane {

namespace {

// Derives the lists a browse page shows by memoising positions into a source list instead of
// copying its items. tracks() and resources() build a key from the page, category, filter, sort
// and data revisions, let the cache reuse or rebuild the positions, then pair them with the
// source. Favorites and pins have no ready source: their build step puts one together in the
// shared browseCache_, so that source may be read only after the cache call. Counts, disc sections
// and occurrences build on these lists, and the prompts on the page state and Home. The empty
// lists here back the methods that return references.
const std::vector<Track> noTracks;
const std::vector<MusicResource> noResources;
const std::vector<LocalPlaylist> noPlaylists;
const std::vector<QueueEntry> noEntries;

}  // namespace

BrowseList::BrowseList(BrowseDerivationCache& browseCache, OpenPage& page, NavigationUserData& userData,
                       NavigationLibrary& library, const WallClock& wallClock)
    : browseCache_(browseCache), page_(page), userData_(userData), library_(library), wallClock_(wallClock) {}

void BrowseList::resetLimit() { setBrowseLimit(pageStep); }

// The limit goes back to one step even when the filter is unchanged, so applying the same text
// again folds a grown list. browseFilterChanged goes out before that reset: a slot called directly
// sees the new filter with the old limit.
void BrowseList::applyBrowseFilter(std::string filter) {
    const bool changed = filter != browseFilter_;
    browseFilter_ = std::move(filter);
    if (changed) emit browseFilterChanged();
    resetLimit();
}

void BrowseList::setCollectionSort(BrowseSort sort) {
    const bool changed = sort != collectionSort_;
    collectionSort_ = sort;
    if (changed) emit collectionSortChanged();
    resetLimit();
}

void BrowseList::setBrowseLimit(std::int64_t limit) {
    if (limit == browseLimit_) return;
    browseLimit_ = limit;
    emit browseLimitChanged();
}

// Adds one step to the current limit, so a restored limit grows from where it was. Nothing is
// derived again, as the limit is no part of the key.
void BrowseList::growLimit() {
    browseLimit_ += pageStep;
    emit browseLimitChanged();
}

// Whatever changes a derived list must be in this key. Of the open resource only the kind is,
// because an album's songs are ordered differently; a move from one album to another must
// therefore show in the revisions.
BrowseDerivationKey BrowseList::key(std::vector<std::uint64_t> revisions) const {
    const auto& resource = page_.currentResource();
    return BrowseDerivationKey{
        .collection = page_.browseCollection(),
        .category = page_.selectedCategory(),
        .filter = browseFilter_,
        .sort = collectionSort_,
        .revisions = std::move(revisions),
        .resourceKind = resource ? std::optional(resource->id.kind) : std::nullopt,
    };
}

// For favorites this is the list the last build in tracks() left behind, so it matches the
// positions only after that call. Collections without songs give the fixed empty list.
const std::vector<Track>& BrowseList::songSource(std::optional<BrowseCollection> collection) const {
    if (!collection) return page_.tracks();
    switch (*collection) {
        case BrowseCollection::library: return userData_.snapshot().library;
        case BrowseCollection::favorites: return browseCache_.builtSongs;
        case BrowseCollection::unidentifiedArtists: return library_.artistCredits().unidentifiedTracks;
        case BrowseCollection::pins:
        case BrowseCollection::recent:
        case BrowseCollection::localPlaylists: return noTracks;
    }
    return noTracks;
}

BrowseTrackList BrowseList::tracks() {
    const BrowseCategory category = page_.selectedCategory();
    // Without an open resource, a category other than all or songs has no song list; returning
    // here also leaves the memoised positions untouched.
    if (!page_.currentResource() && category != BrowseCategory::all && category != BrowseCategory::songs) {
        return {};
    }
    const auto& revisions = browseCache_.revisions;
    const auto collection = page_.browseCollection();
    // Equal keys promise an unchanged source; a source that grew or shrank anyway is derived
    // again rather than read at positions it may no longer have.
    if (songSource(collection).size() != browseCache_.songSourceLength) browseCache_.tracks.forget();
    // Each collection lists just the revisions its songs depend on, so a change elsewhere does not
    // rebuild them. Pins, recent and local playlists leave this empty because their song source
    // never changes.
    std::vector<std::uint64_t> keyRevisions;
    if (!collection) {
        keyRevisions = {revisions.catalogTracks};
    } else if (collection == BrowseCollection::favorites) {
        keyRevisions = {revisions.preferences, revisions.history};
    } else if (collection == BrowseCollection::library) {
        keyRevisions = {revisions.library};
    } else if (collection == BrowseCollection::unidentifiedArtists) {
        keyRevisions = {revisions.library, revisions.artistCredits};
    }
    // One instant serves both the build and the cache's expiry check, so a list cannot be built
    // for one moment and judged at another.
    const Date now = wallClock_.now();
    auto build = [this, collection, now]() {
        std::vector<Track> built;
        // Most song lists change only with their revisions and get no time limit. Favorites also
        // depend on the clock, so they expire at the next rest end even if no data changed.
        Date expiry = distantFuture;
        if (collection == BrowseCollection::favorites) {
            // The previous favorites go first, so the new ones can take their memory (a like
            // rebuilds this list); the positions memoised over them go with them.
            browseCache_.tracks.forget();
            browseCache_.builtSongs = {};
            const UserSnapshot& snapshot = userData_.snapshot();
            // The limit grows with the data rather than being a fixed cap: 12 preferences and 30
            // history entries give 42.
            const auto limit = static_cast<std::int64_t>(snapshot.preferences.size() + snapshot.history.size());
            built = HomeSelection::tracksFor(snapshot, browseCache_.preferenceIndex.of(snapshot.preferences), now, limit);
            expiry = BrowseDerivationCache::nextRestEnd(snapshot, now);
        }
        // Favorites must be read from the local list here: builtSongs was emptied above, and
        // songSource() would return that empty list.
        const std::vector<Track>& source = collection == BrowseCollection::favorites ? built : songSource(collection);
        const bool album = !collection && page_.currentResource() &&
                           page_.currentResource()->id.kind == ResourceKind::album;
        auto positions = BrowseDerivation::songPositions(source, browseFilter_, collectionSort_,
                                                         browseCache_.collationKeys, album ? &source : nullptr);
        // Only a derivation that succeeded changes what the memoised positions read.
        browseCache_.songSourceLength = source.size();
        // Must follow the length above: for favorites source is built itself, and after the move
        // it no longer holds the songs. Positions are indexes, so they stay valid for the moved
        // list. For other collections built is empty, which also releases favorites kept from
        // before.
        browseCache_.builtSongs = std::move(built);
        return std::pair(std::move(positions), expiry);
    };
    const auto& positions = browseCache_.tracks.cachedValues(key(std::move(keyRevisions)), now, build);
    // The source is asked for again after the cache call, since a build may just have replaced the
    // favorites the positions point into.
    return BrowseTrackList(songSource(collection), positions);
}

// The library gives resources only for a category of its own; under all or songs it shows songs
// alone. For pins this is the list the build in resources() last put together.
const std::vector<MusicResource>& BrowseList::resourceSource(std::optional<BrowseCollection> collection,
                                                             BrowseCategory category) const {
    if (!collection) return page_.resources();
    switch (*collection) {
        case BrowseCollection::library:
            if (category != BrowseCategory::all && category != BrowseCategory::songs) {
                return userData_.snapshot().libraryResources.items();
            }
            return noResources;
        case BrowseCollection::pins: return browseCache_.builtResources;
        case BrowseCollection::recent: return page_.recentResources();
        case BrowseCollection::favorites:
        case BrowseCollection::unidentifiedArtists:
        case BrowseCollection::localPlaylists: return noResources;
    }
    return noResources;
}

BrowseResourceList BrowseList::resources() {
    const auto& revisions = browseCache_.revisions;
    const auto collection = page_.browseCollection();
    const BrowseCategory category = page_.selectedCategory();
    std::vector<std::uint64_t> keyRevisions;
    if (!collection) {
        keyRevisions = {revisions.catalogResources};
    } else if (collection == BrowseCollection::library) {
        keyRevisions = {revisions.libraryResources};
    } else if (collection == BrowseCollection::pins) {
        keyRevisions = {revisions.pins};
    } else if (collection == BrowseCollection::recent) {
        keyRevisions = {revisions.recent};
    }
    // For pins the build first copies the resources out of the snapshot, then derives positions
    // over that copy. The order matters, because resourceSource() reads the copy.
    auto build = [this, collection, category]() {
        if (collection == BrowseCollection::pins) {
            // The positions memoised over the previous pins go with them.
            browseCache_.resources.forget();
            std::vector<MusicResource> pinned;
            const UserSnapshot& snapshot = userData_.snapshot();
            pinned.reserve(snapshot.pins.size());
            for (const PinnedResource& pin : snapshot.pins) pinned.push_back(pin.resource);
            browseCache_.builtResources = std::move(pinned);
        }
        const std::vector<MusicResource>& source = resourceSource(collection, category);
        return std::pair(BrowseDerivation::resourcePositions(source, category, browseFilter_, collectionSort_),
                         distantFuture);
    };
    // The source's length joins the key here, so a list that grew or shrank under an unchanged
    // revision misses the cache. tracks() guards against the same case by comparing lengths and
    // forgetting.
    BrowseDerivationKey derivationKey = key(std::move(keyRevisions));
    // The pins are put together by the derivation itself, so their length is known only after it.
    if (collection != BrowseCollection::pins) derivationKey.sourceLength = resourceSource(collection, category).size();
    const auto& positions = browseCache_.resources.cachedValues(derivationKey, wallClock_.now(), build);
    return BrowseResourceList(resourceSource(collection, category), positions);
}

// The cached values here are the playlists themselves, not positions, so no source has to be kept
// in step with them.
const std::vector<LocalPlaylist>& BrowseList::localPlaylists() {
    if (page_.browseCollection() != BrowseCollection::localPlaylists) return noPlaylists;
    auto build = [this]() {
        return std::pair(BrowseDerivation::localPlaylists(userData_.snapshot().playlists, browseFilter_),
                         distantFuture);
    };
    return browseCache_.localPlaylists.cachedValues(key({browseCache_.revisions.playlists}), wallClock_.now(),
                                                    build);
}

const HomeSelection& BrowseList::home() {
    return browseCache_.cachedHome(userData_.snapshot(), page_.recentResources(), wallClock_.now());
}

// The limit applies to each list separately, not to their sum: with a limit of 50, 120 tracks and
// 30 resources count as 50 + 30 = 80. A negative limit counts as zero.
std::int64_t BrowseList::visibleCount() {
    const std::int64_t limit = std::max<std::int64_t>(browseLimit_, 0);
    auto shown = [limit](std::size_t count) { return std::min(limit, static_cast<std::int64_t>(count)); };
    return shown(tracks().size()) + shown(resources().size()) + shown(localPlaylists().size());
}

// Looks at the page's full track list, not the filtered one, so typing a filter that leaves one
// disc does not change the answer.
bool BrowseList::hasMultipleDiscs() const {
    const auto& resource = page_.currentResource();
    if (!resource || resource->id.kind != ResourceKind::album) return false;
    return AlbumTrackSequence::hasSeveralDiscs(page_.tracks());
}

std::vector<AlbumDiscSection> BrowseList::discSections() {
    const auto& resource = page_.currentResource();
    if (!resource || resource->id.kind != ResourceKind::album) return {};
    // This call is more than an emptiness test: it brings the memoised positions up to date, and
    // limitedWindow() below reads them without a key. Taking the window first could cut it from
    // another page's positions.
    if (tracks().empty()) return AlbumTrackSequence::sections({}, page_.tracks());
    const BrowseTrackList shown(songSource(page_.browseCollection()), browseCache_.tracks.limitedWindow(browseLimit_));
    return AlbumTrackSequence::sections(shown.copied(), page_.tracks());
}

// True for a catalog playlist only: a local playlist or a browse collection rules it out, whatever
// resource is open.
bool BrowseList::trackOccurrencePage() const {
    const auto& resource = page_.currentResource();
    return !page_.currentPlaylistID() && resource && resource->id.kind == ResourceKind::playlist &&
           !page_.browseCollection();
}

const std::vector<QueueEntry>& BrowseList::trackOccurrences() {
    if (!trackOccurrencePage()) return noEntries;
    // The list is derived before buildCount() is read, because deriving may rebuild it. Reading
    // the count earlier could pair new positions with an old count.
    const BrowseTrackList ordered = tracks();
    return browseCache_.occurrences.entries(page_.tracks(), browseCache_.revisions.catalogTracks, page_.scope(),
                                            browseCache_.tracks.buildCount(), ordered);
}

// Refreshing and loading more count as busy too, although rows may already be on show.
bool BrowseList::isBusy() const {
    switch (page_.load().kind()) {
        case PageLoad::Case::loading:
        case PageLoad::Case::slow:
        case PageLoad::Case::refreshing:
        case PageLoad::Case::loadingMore: return true;
        default: return false;
    }
}

// Tells whether the user is at a starting point with nothing in it. A busy page is never one,
// since its emptiness may only mean that the read has not finished. Away from Home just the
// library collection qualifies, and only when it has neither songs nor resources.
bool BrowseList::isLibraryStart() {
    if (page_.isExploring() || page_.currentPlaylistID() || page_.currentResource() || page_.searchTerm()) {
        return false;
    }
    if (isBusy()) return false;
    if (!page_.isHome()) {
        const UserSnapshot& snapshot = userData_.snapshot();
        return page_.browseCollection() == BrowseCollection::library && snapshot.library.empty() &&
               snapshot.libraryResources.empty();
    }
    const HomeSelection& content = home();
    return content.pins.empty() && content.playlists.empty() && content.recent.empty() && content.tracks.empty();
}

std::optional<LibraryImportCard> BrowseList::importPrompt() {
    if (!userData_.settingsLoaded()) return std::nullopt;
    const auto card = LibraryImportPresentation::card(library_.importStatus(), library_.hasImportedLibrary(),
                                                      userData_.importWelcomeDismissed());
    if (!card) return std::nullopt;
    // An empty start shows whichever card there is. On a Home with content the firstAccess card
    // stays hidden while the others still appear; on other pages with content none do.
    if (isLibraryStart() || (*card != LibraryImportCard::firstAccess && page_.isHome())) return card;
    return std::nullopt;
}

bool BrowseList::showsListeningHistoryNotice() {
    // The import prompt goes first: while it has a card to show, this notice waits.
    return userData_.settingsLoaded() && page_.isHome() && !isBusy() && !library_.isSyncing() &&
           !importPrompt().has_value() && !userData_.listeningHistoryNoticeDismissed();
}

// The limit must come last, because setting the filter and the sort each puts it back to one step.
// Restored earlier, a page saved at three steps would return with one.
void BrowseList::restore(const NavigationPage& page) {
    applyBrowseFilter(page.filter);
    setCollectionSort(page.sort);
    setBrowseLimit(page.limit);
}

// The signals go out one field at a time and only for values that differ, so a slot called
// directly on the sort change still sees the old filter.
void BrowseList::reset() {
    setBrowseLimit(pageStep);
    setCollectionSort(BrowseSort::original);
    applyBrowseFilter("");
}

}  // namespace lorvane
