// Which preference of the user applies to a track, and whether an identifier and a track are
// the same recording, through everything known about each song: the library, the tracks kept
// with the preferences, and the identity facts the questioned tracks bring. A cache owned by
// one owner: every question, even a read, may update it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

class RecordingLookup {
public:
    // The snapshot is shared and never changed while shared; its owner hands in a new one after
    // every change. Asking again with the same snapshot costs a few probes whatever the size of
    // the library; a new snapshot costs one comparison of its library and preferences (their
    // shared chunks by identity), and a rebuild only when they differ by more than one changed
    // or one added preference: a like, a rest or a new preference is taken in place, as the
    // rebuild would have left the cache, at the cost of its own keys (a new preference, unless a
    // question taught something since the last rebuild: a new snapshot that registers anything
    // anew forgets that, which only a rebuild does; a like or rest of a stored one keeps it). What the library alone
    // teaches is built once per library and kept while the snapshots share it. A null snapshot
    // counts as an empty one.
    using Snapshot = std::shared_ptr<const UserSnapshot>;

    // Builds the cache for `snapshot` ahead of the first question: a lookup built so on another
    // thread and then moved to its owner spares that owner's first question the rebuild.
    void prepare(const Snapshot& snapshot) { refresh(snapshot); }
    // The snapshot the cache was last built or brought up to date for; null before any.
    const Snapshot& source() const { return source_; }

    // The merged preference in place: valid until the next question to this lookup.
    const TrackPreference* preference(const Track& track, const Snapshot& snapshot);
    bool isSameRecording(const ResourceID& id, const Track& track, const Snapshot& snapshot);
    // The track with the ISRC and catalog song id it lacks taken from what is known of its id: a
    // library song read without its catalog twin's id then meets that twin in a same-recording
    // test that sees only the two tracks.
    Track withKnownIdentity(Track track, const Snapshot& snapshot);

    // What is known of one id: the best-known track's identity facts, and which track lends the
    // credits it lacks. Nothing else of a track is ever read from here, so nothing else is kept.
    struct Known {
        std::optional<TrackIdentity::ISRCCode> isrc;
        bool hasCatalogSongID = false;
        // Whether a preference's track has this id: only such entries feed the index.
        bool feedsIndex = false;
        // Whether the entry lies in the library's own table, which keeps its texts.
        bool inLibrary = false;
        CompactText catalogSongID;
        // The tracks whose credits and check date the entry lends, named by their place in the
        // snapshot's library or preferences or among the learned tracks; 0 when it has none.
        std::uint32_t creditedArtistsFrom = 0;
        std::uint32_t creditsCheckedAtFrom = 0;
    };

    // What the library's songs alone teach, registered in library order: shared, never changed.
    struct LibraryFacts {
        SharedList<Track> library;
        IdentityKeyTable<Known> known;
    };

    // Best-known facts for each track id and for each catalog song id: what the preferences and
    // questioned tracks teach, over what the library teaches.
    class Metadata {
    public:
        bool contains(const ResourceID& id) const { return find(id) != nullptr; }
        const Known* find(const ResourceID& id) const { return find(IdentityKey::of(id)); }

    private:
        friend class RecordingLookup;
        const Known* find(const IdentityKey& key) const;
        std::string_view text(const Known& known) const;

        IdentityKeyTable<Known> known_;
        std::shared_ptr<const LibraryFacts> library_;
    };

    // The cache as it stands, for diagnostics and tests.
    const Metadata& metadata() const { return metadata_; }
    const std::optional<TrackPreferenceIndex>& index() const { return index_; }
    // How many times the cache was built whole from a snapshot.
    std::uint64_t rebuilds() const { return rebuilds_; }
    // Kept while the library stays the same list; replaced only when another library comes.
    const std::shared_ptr<const LibraryFacts>& libraryFacts() const { return metadata_.library_; }

private:
    struct Facts;
    class Registry;

    static std::shared_ptr<const LibraryFacts> buildLibraryFacts(const SharedList<Track>& library);
    void refresh(const Snapshot& snapshot);
    // Takes one changed or one added preference in place; false when only a rebuild will do.
    bool followChange(const SharedChunkList<TrackPreference>& before, const Snapshot& snapshot);
    // The stored preference completed with what is known of its track, as the index holds it.
    TrackPreference completed(TrackPreference preference) const;
    // Every entry the preferences taught that the library also knows takes the library's facts
    // first, as the library's registrations after the preferences' would have left it.
    void layOverLibrary();
    // The same for the entries under `keys` alone.
    void layOverLibrary(const std::vector<std::pair<std::uint8_t, std::string>>& keys);
    // Registers a questioned track's facts over everything known, as the newest registration.
    void learn(const ResourceID& id, Facts facts);
    TrackIdentity::Keys resolved(TrackIdentity::Keys keys) const;
    void rebuildIndex();
    std::string_view catalogSongText(const Known& known) const { return metadata_.text(known); }
    const Track& source(std::uint32_t track) const;

    // The snapshot whose library and preferences the cache was built from (or one with equal
    // lists: the cache names their tracks by position).
    Snapshot source_;
    Metadata metadata_;
    // Questioned tracks whose credits an entry took.
    std::vector<Track> learned_;
    // Whether a question taught anything since the cache was last built whole.
    bool learnedSinceRebuild_ = false;
    std::uint64_t rebuilds_ = 0;
    std::optional<TrackPreferenceIndex> index_;
};

}  // namespace lorvane
