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

std::string_view RecordingLookup::catalogSongText(const Known& known) const {
    return metadata_.known_.text(known.catalogSongID);
}

const Track& RecordingLookup::source(std::uint32_t named) const {
    const std::uint32_t position = named & positionMask;
    switch (named & ~positionMask) {
        case libraryTrack: return orEmpty(source_).library[position];
        case preferenceTrack: return orEmpty(source_).preferences[position].track;
        default: return learned_[position];
    }
}

// Completion from a stored copy of the same id: its own identity facts first, the stored
// copy's where it has none, and the credits it lacks.
RecordingLookup::Facts RecordingLookup::completed(Facts facts, const Known& known) const {
    if (!facts.isrc) facts.isrc = known.isrc;
    if (!facts.catalogSongID && known.hasCatalogSongID) facts.catalogSongID = std::string(catalogSongText(known));
    if (facts.creditedArtistsFrom == 0) facts.creditedArtistsFrom = known.creditedArtistsFrom;
    if (facts.creditsCheckedAtFrom == 0) facts.creditsCheckedAtFrom = known.creditsCheckedAtFrom;
    return facts;
}

TrackIdentity::Keys RecordingLookup::resolved(TrackIdentity::Keys keys) const {
    if (const Known* known = metadata_.find(keys.id)) {
        if (!keys.isrc) keys.isrc = known->isrc;
        if (!keys.catalogSongID && known->hasCatalogSongID) keys.catalogSongID = catalogSongText(*known);
    }
    return keys;
}

void RecordingLookup::refresh(const Snapshot& snapshot) {
    if (index_) {
        if (snapshot == source_) return;
        const UserSnapshot& before = orEmpty(source_);
        const UserSnapshot& now = orEmpty(snapshot);
        if (now.library == before.library && now.preferences == before.preferences) {
            source_ = snapshot;
            return;
        }
    }
    source_ = snapshot;
    const UserSnapshot& current = orEmpty(source_);
    metadata_.known_.clear();
    metadata_.known_.reserve(2 * current.library.size() + current.preferences.size());
    learned_.clear();
    for (std::size_t i = 0; i < current.preferences.size(); ++i) {
        const Track& track = current.preferences[i].track;
        const auto named = preferenceTrack | static_cast<std::uint32_t>(i);
        registerFacts(track.id, Facts::of(TrackIdentity::keys(track), track, named), true);
    }
    // Later registrations win: the library's own identity facts take precedence over those of
    // the copies kept with the preferences, which fill what the library track lacks.
    for (std::size_t i = 0; i < current.library.size(); ++i) {
        const Track& track = current.library[i];
        const auto named = libraryTrack | static_cast<std::uint32_t>(i);
        registerFacts(track.id, Facts::of(TrackIdentity::keys(track), track, named), false);
    }
    rebuildIndex();
}

void RecordingLookup::registerFacts(const ResourceID& id, Facts facts, bool feedsIndex) {
    const IdentityKey key = IdentityKey::of(id);
    if (const Known* known = metadata_.known_.find(key)) facts = completed(std::move(facts), *known);
    // Every catalog twin is reachable by its catalog id.
    if (facts.catalogSongID) {
        const IdentityKey twinKey = catalogSongKey(*facts.catalogSongID);
        Facts twin = facts;
        if (const Known* knownTwin = metadata_.known_.find(twinKey)) twin = completed(std::move(twin), *knownTwin);
        store(twinKey, twin, false);
    }
    store(key, facts, feedsIndex);
}

void RecordingLookup::store(const IdentityKey& key, const Facts& facts, bool feedsIndex) {
    IdentityKeyTable<Known>& table = metadata_.known_;
    const CompactText catalogSongID = facts.catalogSongID ? table.keep(*facts.catalogSongID) : CompactText{};
    Known& known = *table.tryEmplace(key).first;
    known.isrc = facts.isrc;
    known.hasCatalogSongID = facts.catalogSongID.has_value();
    known.catalogSongID = catalogSongID;
    known.creditedArtistsFrom = facts.creditedArtistsFrom;
    known.creditsCheckedAtFrom = facts.creditsCheckedAtFrom;
    known.feedsIndex = known.feedsIndex || feedsIndex;
}

void RecordingLookup::rebuildIndex() {
    std::vector<TrackPreference> completedPreferences = orEmpty(source_).preferences;
    for (TrackPreference& preference : completedPreferences) {
        const Known* known = metadata_.find(preference.track.id);
        if (known == nullptr) continue;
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
    }
    index_.emplace(completedPreferences);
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
    registerFacts(track.id, facts, false);
    if (facts.catalogSongID) r.catalogSongID = *facts.catalogSongID;
    const bool touchesIndex = metadata_.find(track.id)->feedsIndex ||
                              (facts.catalogSongID && metadata_.known_.find(catalogSongKey(*facts.catalogSongID))->feedsIndex);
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

}  // namespace lorvane
