// A store in a scratch folder, a second connection that reads its rows and logs every row the
// store touches (through triggers), and small user records to fill it with.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lorvane/storage/LocalStore.h"
#include "Platform/sqlite/Database.h"
#include "support/ScratchFolder.h"

namespace lorvane::test {

inline UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

inline ResourceID songID(int n) { return {std::to_string(n), ResourceKind::song, ResourceOrigin::catalog}; }

inline Track song(int n) { 
    return Track(Track::Parts{.id = songID(n), .title = "Song " + std::to_string(n), .artist = "Artist", .album = "Album",
                              .duration = 200.5});
}

inline TrackPreference preference(int n, TrackAffinity affinity = TrackAffinity::liked) {
    TrackPreference preference{song(n), TrackAffinity::neutral, {}, {}, {}};
    preference.affinity = affinity;
    preference.affinityUpdatedAt = Date(100 + n);
    return preference;
}

inline LocalPlaylist playlist(int n) {
    return {uuid(1000 + n), "Mix " + std::to_string(n), {QueueEntry{uuid(5000 + n), song(n)}}, Date(1), Date(10 + n)};
}

inline MusicResource resource(int n, ResourceKind kind = ResourceKind::album) {
    return {{std::to_string(n), kind, ResourceOrigin::catalog}, "Card " + std::to_string(n), "", {}, {}, {}, {}};
}

inline PinnedResource pin(int n) { return {resource(n), Date(50 + n)}; }

// Changes the preference of song `n`, a neutral one added first when there is none.
template <class Change>
void changePreference(UserSnapshot& snapshot, int n, Change change) {
    for (std::size_t index = 0; index < snapshot.preferences.size(); ++index) {
        if (snapshot.preferences[index].track.id != songID(n)) continue;
        TrackPreference changed = snapshot.preferences[index];
        change(changed);
        snapshot.preferences.set(index, std::move(changed));
        return;
    }
    TrackPreference added{song(n), TrackAffinity::neutral, {}, {}, {}};
    change(added);
    snapshot.preferences.push_back(std::move(added));
}

// What of a snapshot travels between machines: all but the library parts.
inline UserSnapshot synchronisedPart(UserSnapshot snapshot) {
    snapshot.library.clear();
    snapshot.libraryResources.clear();
    snapshot.librarySyncedAt.reset();
    return snapshot;
}

inline ListeningSession session(int n) {
    return {uuid(20000 + n), song(n % 50), Date(5000 - n), Date(5030 - n), 30};
}

inline UserSnapshot sampleSnapshot() {
    UserSnapshot snapshot;
    snapshot.preferences = {preference(1), preference(2, TrackAffinity::disliked)};
    snapshot.playlists = {playlist(1), playlist(2)};
    snapshot.pins = {pin(1)};
    snapshot.history = {session(1), session(2)};
    snapshot.library = {song(1), song(2), song(3)};
    snapshot.libraryResources = {resource(7)};
    snapshot.librarySyncedAt = Date(900);
    snapshot.discoveryChoices = {DiscoveryChoice::learning(false), DiscoveryChoice::reset(Date(40))};
    return snapshot;
}

class StoreFolder {
public:
    std::filesystem::path directory() const { return scratch_.path() / "store"; }
    std::filesystem::path file() const { return directory() / "Lorvane.store"; }

    std::unique_ptr<LocalStore> open() const {
        int next = 0;
        return std::make_unique<LocalStore>(LocalStore::Location::folder(directory()), [next]() mutable {
            return uuid(90000 + ++next);
        });
    }

    // A second connection to the same file, as another program would have it.
    platform::sqlite::Database inspect() const { return platform::sqlite::Database::openFile(file()); }

private:
    ScratchFolder scratch_;
};

// What a crash of the program would leave of the store in `from`: the database and its log as the
// system holds them now, copied into `to` without the log's index, which the next open rebuilds
// from the log.
inline void copyAsACrashLeavesIt(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const char* suffix : {"", "-wal"}) {
        const std::string name = std::string(LocalStore::fileName) + suffix;
        if (std::filesystem::exists(from / name)) std::filesystem::copy_file(from / name, to / name);
    }
}

// Records every row the store inserts, deletes or updates, with the columns it set. A journal
// patched in place (blob writes into the metadata row) fires no trigger and is not recorded.
class RowLog {
public:
    explicit RowLog(const StoreFolder& folder) : database_(folder.inspect()) {
        database_.execute(R"sql(
            CREATE TABLE IF NOT EXISTS touched (what TEXT, key TEXT);
            DELETE FROM touched;
            CREATE TRIGGER IF NOT EXISTS logInsert AFTER INSERT ON StorageEntityRecord
                BEGIN INSERT INTO touched VALUES ('insert', NEW.key); END;
            CREATE TRIGGER IF NOT EXISTS logDelete AFTER DELETE ON StorageEntityRecord
                BEGIN INSERT INTO touched VALUES ('delete', OLD.key); END;
            CREATE TRIGGER IF NOT EXISTS logPayload AFTER UPDATE OF payload ON StorageEntityRecord
                BEGIN INSERT INTO touched VALUES ('payload', NEW.key); END;
            CREATE TRIGGER IF NOT EXISTS logPosition AFTER UPDATE OF position ON StorageEntityRecord
                BEGIN INSERT INTO touched VALUES ('position', NEW.key); END;
            CREATE TRIGGER IF NOT EXISTS logMetadataInsert AFTER INSERT ON StorageMetadataRecord
                BEGIN INSERT INTO touched VALUES ('insert', NEW.key); END;
            CREATE TRIGGER IF NOT EXISTS logMetadataUpdate AFTER UPDATE ON StorageMetadataRecord
                BEGIN INSERT INTO touched VALUES ('update', NEW.key); END;
        )sql");
    }

    // Each entry "what key", in the order the changes happened.
    std::vector<std::string> entries() {
        std::vector<std::string> result;
        auto select = database_.prepare("SELECT what, key FROM touched ORDER BY rowid");
        while (select.step()) result.push_back(select.text(0) + " " + select.text(1));
        return result;
    }

    std::set<std::string> keysTouched() {
        std::set<std::string> keys;
        auto select = database_.prepare("SELECT DISTINCT key FROM touched");
        while (select.step()) keys.insert(select.text(0));
        return keys;
    }

    void clear() { database_.execute("DELETE FROM touched"); }

private:
    platform::sqlite::Database database_;
};

}  // namespace lorvane::test
