// A double of the sidebar's models: plain values the tests set, the signals they emit by hand,
// and a log of the actions the sidebar asked for.
#pragma once

#include <string>
#include <vector>

#include "Lorvane/sidebar/SidebarModels.h"

namespace lorvane::test {

// Stands in for the models behind the sidebar, answering reads from public fields and turning
// requests into short text lines. The sidebar double owns the user snapshot and the queue, and
// hands its drops double pointers to both, so the two read the same data. Requests leave that data
// as it was, apart from a section change, which is stored and signalled. Each double keeps its own
// log, so the order of calls across the two can't be read back from them.
class RecordedDrops final : public MusicDropModels {
public:
    // Both pointers are borrowed and dereferenced without a null check, so they must be set before
    // queue() or playlists() is called.
    QueueState* queueState = nullptr;
    const UserSnapshot* user = nullptr;
    std::vector<std::string> log;

    const QueueState& queue() const override { return *queueState; }
    void moveQueueEntry(const UUID& entryID, const std::optional<UUID>& before) override {
        // An absent target is written as "end", so a move with no entry to land before still
        // leaves a distinct line.
        log.push_back("moveQueue " + entryID.uuidString() + " " + (before ? before->uuidString() : "end"));
    }
    void addToQueue(std::vector<Track> tracks, const std::optional<UUID>&) override {
        // Only the number of tracks is kept: two tracks give "addToQueue 2", whatever position was
        // asked for.
        log.push_back("addToQueue " + std::to_string(tracks.size()));
    }
    const std::vector<LocalPlaylist>& playlists() const override { return user->playlists; }
    bool insertTracks(const std::vector<Track>& tracks, const UUID&, const std::optional<UUID>&) override {
        log.push_back("insertTracks " + std::to_string(tracks.size()));
        return true;
    }
    void moveEntry(const UUID&, const UUID&, const std::optional<UUID>&) override { log.push_back("moveEntry"); }
    bool moveEntriesBefore(const std::vector<UUID>&, const UUID&, const std::optional<UUID>&) override {
        return true;
    }
};

class RecordedSidebarModels final : public SidebarModels {
public:
    UserSnapshot user;
    SidebarSection tab = SidebarSection::playlists;
    std::optional<UUID> openPlaylist_;
    std::optional<ResourceID> openResource_;
    QueueState queueState;
    std::optional<MusicResource> station;
    std::vector<Track> stationSongs;
    bool fromSong = false;
    bool continues = true;
    std::optional<ContinuationUpcoming> upcomingValue;
    // Time stands still unless a test assigns a new value.
    Date clock{800'000'000};
    RecordedDrops recordedDrops;
    std::vector<std::string> log;

    RecordedSidebarModels() {
        // The pointers lead to members of this same object, so a test that changes queueState or
        // user changes what the drops report too.
        recordedDrops.queueState = &queueState;
        recordedDrops.user = &user;
    }

    const UserSnapshot& snapshot() const override { return user; }
    SidebarSection section() const override { return tab; }
    std::optional<UUID> openPlaylistID() const override { return openPlaylist_; }
    std::optional<ResourceID> openResourceID() const override { return openResource_; }
    const QueueState& queue() const override { return queueState; }
    std::optional<MusicResource> playingStation() const override { return station; }
    std::vector<Track> stationUpcoming() const override { return stationSongs; }
    bool playsFromSong() const override { return fromSong; }
    bool continuesWithStation() const override { return continues; }
    std::optional<ContinuationUpcoming> upcoming() const override { return upcomingValue; }
    Date now() const override { return clock; }
    MusicDropModels& drops() override { return recordedDrops; }

    void setSection(SidebarSection section) override {
        log.push_back("section " + std::string(rawValue(section)));
        // The new section is stored before the signal goes out, so a directly connected slot that
        // calls section() already gets it. Choosing the current section again logs and signals as
        // well.
        tab = section;
        emit sectionChanged();
    }
    // openPlaylist_ keeps its value, so a test that needs the playlist open sets that field
    // itself.
    void openPlaylist(const UUID& id) override { log.push_back("openPlaylist " + id.uuidString()); }
    void openResource(const MusicResource& resource) override { log.push_back("open " + resource.id.rawValue); }
    bool movePlaylist(const UUID& id, const std::optional<UUID>& before) override {
        log.push_back("movePlaylist " + id.uuidString() + " " + (before ? before->uuidString() : "end"));
        // Reports success while user.playlists keeps its order.
        return true;
    }
    void deletePlaylist(const UUID& id) override { log.push_back("delete " + id.uuidString()); }
    void playEntry(const UUID& entryID) override { log.push_back("playEntry " + entryID.uuidString()); }
    void removeEntry(const UUID& entryID) override { log.push_back("remove " + entryID.uuidString()); }
    void moveEntry(const UUID& entryID, const std::optional<UUID>& before) override {
        log.push_back("moveEntry " + entryID.uuidString() + " " + (before ? before->uuidString() : "end"));
    }
    void playTrack(const Track& track) override { log.push_back("playTrack " + track.id.rawValue); }
    void skipStation(int steps) override { log.push_back("skip " + std::to_string(steps)); }
    // Logs the requested value, but continuesWithStation() goes on returning the continues field
    // until a test changes it.
    void setContinuesWithStation(bool value) override { log.push_back(value ? "continue on" : "continue off"); }
    void showError(const QString& message) override { log.push_back("error " + message.toStdString()); }
};

}  // namespace lorvane::test
