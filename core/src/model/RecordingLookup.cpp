// The recording lookup's cache: built from a snapshot's preferences and library, extended by
// the identity facts of questioned tracks, and its index rebuilt only when that changes what
// the index would hold.
#include "LorvaneCore/model/RecordingLookup.h"

namespace lorvane {

namespace {

// A track named by where it lies: the list in the top two bits, the position below; 0 is none.
constexpr std::uint32_t libraryTrack = 1u << 30;
constexpr std::uint32_t preferenceTrack = 2u << 30;
constexpr std::uint32_t learnedTrack = 3u << 30;
constexpr std::uint32_t positionMask = (1u << 30) - 1;

const UserSnapshot& orEmpty(const RecordingLookup::Snapshot& snapshot) {
    static const UserSnapshot empty{};
    return snapshot ? *snapshot : empty;
}

IdentityKey catalogSongKey(std::string_view text) {
    return IdentityKey::of(ResourceKind::song, ResourceOrigin::catalog, text);
}

}  // namespace

// A track's identity facts and where its credits lie, as a registration takes them.
struct RecordingLookup::Facts {
    std::optional<TrackIdentity::ISRCCode> isrc;
    std::optional<std::string> catalogSongID;
    std::uint32_t creditedArtistsFrom = 0;
    std::uint32_t creditsCheckedAtFrom = 0;

    static Facts of(const TrackIdentity::Keys& keys, const Track& track, std::uint32_t named) {
        return Facts{keys.isrc, keys.catalogSongID ? std::optional<std::string>(*keys.catalogSongID) : std::nullopt,
                     track.creditedArtists ? named : 0, track.libraryArtistCreditsCheckedAt ? named : 0};
    }
};

// Registration into one table, completing from what it holds and, when given, from the
// library's table beneath it. Later registrations win: each fills only what it lacks.
class RecordingLookup::Registry {
public:
    Registry(IdentityKeyTable<Known>& table, const IdentityKeyTable<Known>* beneath, bool isLibrary)
        : table_(table), beneath_(beneath), isLibrary_(isLibrary) {}

    const Known* find(const IdentityKey& key) const {
        if (const Known* known = table_.find(key)) return known;
        return beneath_ ? beneath_->find(key) : nullptr;
    }

    std::string_view text(const Known& known) const {
        return known.inLibrary && beneath_ ? beneath_->text(known.catalogSongID) : table_.text(known.catalogSongID);
    }

    // Completion from a stored copy of the same id: its own identity facts first, the stored
    // copy's where it has none, and the credits it lacks.
    Facts completed(Facts facts, const Known& known) const {
        if (!facts.isrc) facts.isrc = known.isrc;
        if (!facts.catalogSongID && known.hasCatalogSongID) facts.catalogSongID = std::string(text(known));
        if (facts.creditedArtistsFrom == 0) facts.creditedArtistsFrom = known.creditedArtistsFrom;
        if (facts.creditsCheckedAtFrom == 0) facts.creditsCheckedAtFrom = known.creditsCheckedAtFrom;
        return facts;
    }

    void add(const ResourceID& id, Facts facts, bool feedsIndex) {
        const IdentityKey key = IdentityKey::of(id);
        if (const Known* known = find(key)) facts = completed(std::move(facts), *known);
        // Every catalog twin is reachable by its catalog id.
        if (facts.catalogSongID) {
            const IdentityKey twinKey = catalogSongKey(*facts.catalogSongID);
            Facts twin = facts;
            if (const Known* knownTwin = find(twinKey)) twin = completed(std::move(twin), *knownTwin);
            store(twinKey, twin, false);
        }
        store(key, facts, feedsIndex);
    }

private:
    void store(const IdentityKey& key, const Facts& facts, bool feedsIndex) {
        const CompactText catalogSongID = facts.catalogSongID ? table_.keep(*facts.catalogSongID) : CompactText{};
        Known& known = *table_.tryEmplace(key).first;
        known.isrc = facts.isrc;
        known.hasCatalogSongID = facts.catalogSongID.has_value();
        known.catalogSongID = catalogSongID;
        known.creditedArtistsFrom = facts.creditedArtistsFrom;
        known.creditsCheckedAtFrom = facts.creditsCheckedAtFrom;
        known.feedsIndex = known.feedsIndex || feedsIndex;
        known.inLibrary = isLibrary_;
    }

    IdentityKeyTable<Known>& table_;
    const IdentityKeyTable<Known>* beneath_;
    bool isLibrary_;
};

const RecordingLookup::Known* RecordingLookup::Metadata::find(const IdentityKey& key) const {
    if (const Known* known = known_.find(key)) return known;
    return library_ ? library_->known.find(key) : nullptr;
}

std::string_view RecordingLookup::Metadata::text(const Known& known) const {
    return known.inLibrary && library_ ? library_->known.text(known.catalogSongID) : known_.text(known.catalogSongID);
}

const Track& RecordingLookup::source(std::uint32_t named) const {
    const std::uint32_t position = named & positionMask;
    switch (named & ~positionMask) {
        case libraryTrack: return metadata_.library_->library[position];
        case preferenceTrack: return orEmpty(source_).preferences[position].track;
        default: return learned_[position];
    }
}

TrackIdentity::Keys RecordingLookup::resolved(TrackIdentity::Keys keys) const {
    if (const Known* known = metadata_.find(keys.id)) {
        if (!keys.isrc) keys.isrc = known->isrc;
        if (!keys.catalogSongID && known->hasCatalogSongID) keys.catalogSongID = catalogSongText(*known);
    }
    return keys;
}

std::shared_ptr<const RecordingLookup::LibraryFacts> RecordingLookup::buildLibraryFacts(const SharedList<Track>& library) {
    auto facts = std::make_shared<LibraryFacts>();
    facts->library = library;
    facts->known.reserve(2 * library.size());
    Registry registry(facts->known, nullptr, true);
    for (std::size_t i = 0; i < library.size(); ++i) {
        const Track& track = library[i];
        const auto named = libraryTrack | static_cast<std::uint32_t>(i);
        registry.add(track.id, Facts::of(TrackIdentity::keys(track), track, named), false);
    }
    return facts;
}

void RecordingLookup::refresh(const Snapshot& snapshot) {
    if (index_) {
        if (snapshot == source_) return;
        const UserSnapshot& before = orEmpty(source_);
        const UserSnapshot& now = orEmpty(snapshot);
        if (now.library == before.library) {
            if (now.preferences == before.preferences) {
                source_ = snapshot;
                return;
            }
            // What questions taught is forgotten with every change that registers anything anew,
            // which only a rebuild does; a like or rest of a stored song registers nothing.
            if (followChange(before.preferences, snapshot)) return;
        }
    }
    source_ = snapshot;
    const UserSnapshot& current = orEmpty(source_);
    if (!metadata_.library_ || !(metadata_.library_->library == current.library)) {
        metadata_.library_ = buildLibraryFacts(current.library);
    }
    metadata_.known_.clear();
    metadata_.known_.reserve(2 * current.preferences.size());
    learned_.clear();
    learnedSinceRebuild_ = false;
    ++rebuilds_;
    // The preferences' tracks are registered first, on their own; the library's registrations,
    // made once for the library, come after them and fill only what they lack.
    Registry preferences(metadata_.known_, nullptr, false);
    for (std::size_t i = 0; i < current.preferences.size(); ++i) {
        const Track& track = current.preferences[i].track;
        const auto named = preferenceTrack | static_cast<std::uint32_t>(i);
        preferences.add(track.id, Facts::of(TrackIdentity::keys(track), track, named), true);
    }
    layOverLibrary();
    rebuildIndex();
}

// Later registrations win: the library's own identity facts take precedence over those of the
// copies kept with the preferences, which fill what the library track lacks.
namespace {

// What a preference's copy taught under a library song's id, for that song's catalog twin.
struct Lent {
    std::string twin;
    RecordingLookup::Known facts;
};

}  // namespace

// Later registrations win: the library's own identity facts take precedence over those of the
// copies kept with the preferences, which fill what the library track lacks. What a preference's
// copy taught under a library song's id also reaches that song's catalog twin, as the library's
// registration of the song would have carried it there.
template <class Entries>
static void layOver(IdentityKeyTable<RecordingLookup::Known>& overlay, const IdentityKeyTable<RecordingLookup::Known>& library,
                    Entries forEachEntry) {
    using Known = RecordingLookup::Known;
    std::vector<Lent> lent;
    forEachEntry([&](const IdentityKey& key, Known& known) {
        const Known* libraryKnown = library.find(key);
        if (libraryKnown == nullptr) return;
        if (key.space != IdentityKey::catalogSongSpace && libraryKnown->hasCatalogSongID) {
            lent.push_back({std::string(library.text(libraryKnown->catalogSongID)), known});
        }
        if (libraryKnown->isrc) known.isrc = libraryKnown->isrc;
        if (libraryKnown->hasCatalogSongID) {
            known.hasCatalogSongID = true;
            known.catalogSongID = overlay.keep(library.text(libraryKnown->catalogSongID));
        }
        if (libraryKnown->creditedArtistsFrom != 0) known.creditedArtistsFrom = libraryKnown->creditedArtistsFrom;
        if (libraryKnown->creditsCheckedAtFrom != 0) known.creditsCheckedAtFrom = libraryKnown->creditsCheckedAtFrom;
    });
    for (const Lent& from : lent) {
        const IdentityKey twinKey = catalogSongKey(from.twin);
        Known* twin = overlay.find(twinKey);
        if (twin == nullptr) {
            const Known* libraryTwin = library.find(twinKey);
            if (libraryTwin == nullptr) continue;
            Known copy = *libraryTwin;
            copy.inLibrary = false;
            copy.catalogSongID = overlay.keep(from.twin);
            twin = overlay.tryEmplace(twinKey, copy).first;
        }
        if (!twin->isrc) twin->isrc = from.facts.isrc;
        if (twin->creditedArtistsFrom == 0) twin->creditedArtistsFrom = from.facts.creditedArtistsFrom;
        if (twin->creditsCheckedAtFrom == 0) twin->creditsCheckedAtFrom = from.facts.creditsCheckedAtFrom;
    }
}

void RecordingLookup::layOverLibrary() {
    const IdentityKeyTable<Known>& library = metadata_.library_->known;
    if (library.size() == 0) return;
    IdentityKeyTable<Known>& overlay = metadata_.known_;
    layOver(overlay, library, [&](auto visit) { overlay.forEachEntry(visit); });
}

void RecordingLookup::layOverLibrary(const std::vector<std::pair<std::uint8_t, std::string>>& keys) {
    const IdentityKeyTable<Known>& library = metadata_.library_->known;
    if (library.size() == 0) return;
    IdentityKeyTable<Known>& overlay = metadata_.known_;
    layOver(overlay, library, [&](auto visit) {
        for (const auto& [space, text] : keys) {
            const IdentityKey key{space, text};
            if (Known* known = overlay.find(key)) visit(key, *known);
        }
    });
}

void RecordingLookup::learn(const ResourceID& id, Facts facts) {
    learnedSinceRebuild_ = true;
    Registry(metadata_.known_, &metadata_.library_->known, false).add(id, std::move(facts), false);
}

TrackPreference RecordingLookup::completed(TrackPreference preference) const {
    const Known* known = metadata_.find(preference.track.id);
    if (known == nullptr) return preference;
    Track& track = preference.track;
    track.isrc = TrackIdentity::normalizedISRC(track.isrc);
    if (!track.isrc && known->isrc) track.isrc = std::string(known->isrc->data(), known->isrc->size());
    track.catalogID = TrackIdentity::catalogSongID(track);
    if (!track.catalogID && known->hasCatalogSongID) {
        track.catalogID = ResourceID{std::string(catalogSongText(*known)), ResourceKind::song, ResourceOrigin::catalog};
    }
    if (!track.creditedArtists && known->creditedArtistsFrom != 0) {
        track.creditedArtists = source(known->creditedArtistsFrom).creditedArtists;
    }
    if (!track.libraryArtistCreditsCheckedAt && known->creditsCheckedAtFrom != 0) {
        track.libraryArtistCreditsCheckedAt = source(known->creditsCheckedAtFrom).libraryArtistCreditsCheckedAt;
    }
    return preference;
}

void RecordingLookup::rebuildIndex() {
    const SharedChunkList<TrackPreference>& preferences = orEmpty(source_).preferences;
    // The stored list with only the preferences completion changes replaced: the index shares
    // every chunk of the snapshot's list that holds none of them.
    SharedChunkList<TrackPreference> completedPreferences = preferences;
    for (std::size_t position = 0; position < preferences.size(); ++position) {
        TrackPreference completion = completed(preferences[position]);
        if (!(completion == preferences[position])) completedPreferences.set(position, std::move(completion));
    }
    index_.emplace(std::move(completedPreferences));
}

bool RecordingLookup::followChange(const SharedChunkList<TrackPreference>& before, const Snapshot& snapshot) {
    // `before` lies in the snapshot followed so far, which the index is handed after source_ moves on.
    const Snapshot followed = source_;
    const SharedChunkList<TrackPreference>& after = orEmpty(snapshot).preferences;
    constexpr std::size_t chunk = SharedChunkList<TrackPreference>::chunkSize;
    const std::size_t common = std::min(before.size(), after.size());
    if (after.size() != before.size() && after.size() != before.size() + 1) return false;
    // The one position among the common ones whose item changed, if any; chunks both share hold none.
    std::optional<std::size_t> changed;
    for (std::size_t start = 0; start < common; start += chunk) {
        if (before.sharesChunkWith(after, start / chunk)) continue;
        for (std::size_t position = start; position < std::min(common, start + chunk); ++position) {
            if (before[position] == after[position]) continue;
            if (changed) return false;
            changed = position;
        }
    }
    if (after.size() == before.size()) {
        // A change of affinity or rest: the same track registers the same facts at the same place,
        // so what questions taught over them still holds.
        if (!changed || !(before[*changed].track == after[*changed].track)) return false;
        source_ = snapshot;
        if (!index_->replacing(*changed, completed(after[*changed]), {&before, &after})) rebuildIndex();
        return true;
    }
    if (changed || learnedSinceRebuild_) return false;

    // One added preference, registered after the others as a rebuild would: in place when nothing
    // known yet lies under its keys, which then no earlier registration or question touched.
    const std::size_t position = before.size();
    const Track& track = after[position].track;
    const TrackIdentity::Keys keys = TrackIdentity::keys(track);
    const IdentityKeyTable<Known>& library = metadata_.library_->known;
    std::vector<std::pair<std::uint8_t, std::string>> touched;
    const IdentityKey idKey = IdentityKey::of(track.id);
    touched.emplace_back(idKey.space, std::string(idKey.text));
    if (keys.catalogSongID) touched.emplace_back(IdentityKey::catalogSongSpace, std::string(*keys.catalogSongID));
    if (const Known* libraryKnown = library.find(idKey); libraryKnown && libraryKnown->hasCatalogSongID) {
        touched.emplace_back(IdentityKey::catalogSongSpace, std::string(library.text(libraryKnown->catalogSongID)));
    }
    for (const auto& [space, text] : touched) {
        if (metadata_.known_.find(IdentityKey{space, text})) return false;
    }
    source_ = snapshot;
    const auto named = preferenceTrack | static_cast<std::uint32_t>(position);
    Registry(metadata_.known_, nullptr, false).add(track.id, Facts::of(keys, track, named), true);
    layOverLibrary(touched);
    if (!index_->appending(completed(after[position]), {&before, &after})) rebuildIndex();
    return true;
}

const TrackPreference* RecordingLookup::preference(const Track& track, const Snapshot& snapshot) {
    refresh(snapshot);
    const Known* stored = metadata_.find(track.id);
    std::optional<TrackIdentity::ISRCCode> storedISRC;
    std::optional<std::string_view> storedCatalogSongID;
    if (stored != nullptr) {
        storedISRC = stored->isrc;
        if (stored->hasCatalogSongID) storedCatalogSongID = catalogSongText(*stored);
    }
    // The questioned track completed from what is stored under its id.
    TrackIdentity::Keys r = TrackIdentity::keys(track);
    if (!r.isrc) r.isrc = storedISRC;
    if (!r.catalogSongID) r.catalogSongID = storedCatalogSongID;
    if (r.isrc == storedISRC && r.catalogSongID == storedCatalogSongID) {
        return index_ ? index_->find(r) : nullptr;
    }

    // The track brings a fact not known yet: it extends the map, and the index when the new
    // facts land under one of the ids its preferences read.
    Facts facts{r.isrc, r.catalogSongID ? std::optional<std::string>(*r.catalogSongID) : std::nullopt,
                stored ? stored->creditedArtistsFrom : 0, stored ? stored->creditsCheckedAtFrom : 0};
    if (track.creditedArtists || track.libraryArtistCreditsCheckedAt) {
        const auto named = learnedTrack | static_cast<std::uint32_t>(learned_.size());
        learned_.push_back(track);
        if (track.creditedArtists) facts.creditedArtistsFrom = named;
        if (track.libraryArtistCreditsCheckedAt) facts.creditsCheckedAtFrom = named;
    }
    learn(track.id, facts);
    if (facts.catalogSongID) r.catalogSongID = *facts.catalogSongID;
    const bool touchesIndex = metadata_.find(track.id)->feedsIndex ||
                              (facts.catalogSongID && metadata_.find(catalogSongKey(*facts.catalogSongID))->feedsIndex);
    if (touchesIndex) rebuildIndex();
    return index_ ? index_->find(r) : nullptr;
}

bool RecordingLookup::isSameRecording(const ResourceID& id, const Track& track, const Snapshot& snapshot) {
    if (id == track.id) return true;
    refresh(snapshot);
    // An id known nowhere stands for a bare track of that id.
    const Track other(Track::Parts{.id = id});
    return TrackIdentity::isSameRecording(resolved(TrackIdentity::keys(other)), resolved(TrackIdentity::keys(track)));
}

Track RecordingLookup::withKnownIdentity(Track track, const Snapshot& snapshot) {
    refresh(snapshot);
    const TrackIdentity::Keys own = TrackIdentity::keys(track);
    const TrackIdentity::Keys known = resolved(own);
    if (!own.isrc && known.isrc) track.isrc = std::string(known.isrc->data(), known.isrc->size());
    if (!own.catalogSongID && known.catalogSongID && track.id.kind == ResourceKind::song) {
        track.catalogID = ResourceID{std::string(*known.catalogSongID), ResourceKind::song, ResourceOrigin::catalog};
    }
    return track;
}

}  // namespace lorvane
