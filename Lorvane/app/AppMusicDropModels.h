// What dropped music changes, over the application's models: the queue through Playback's command
// chain, and the local playlists through Collections.
#pragma once

#include "Lorvane/playback/Playback.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/MusicDropModels.h"

namespace lorvane {

// Answers a music drop by handing it to the application's models: queue changes go to Playback,
// playlist changes go to Collections, and the playlists are read from UserData. No queue or
// playlist state is kept here, so a read after a change sees what the models hold at that time.
// The three models are held by reference and must outlive this object.
class AppMusicDropModels final : public MusicDropModels {
public:
    AppMusicDropModels(Playback& playback, UserData& userData, Collections& collections, ArtworkTrust trust = {},
                       Log dragLog = Log("DragDrop", nullptr))
        : playback_(playback),
          userData_(userData),
          collections_(collections),
          trust_(std::move(trust)),
          dragLog_(std::move(dragLog)) {}

    ArtworkTrust artworkTrust() const override { return trust_; }
    Log dragLog() const override { return dragLog_; }

    const QueueState& queue() const override { return playback_.queue(); }
    void moveQueueEntry(const UUID& entryID, const std::optional<UUID>& before) override;
    // The list is taken by value and moved on, so a caller that moves its vector in pays for no
    // copy of the tracks.
    void addToQueue(std::vector<Track> tracks, const std::optional<UUID>& before) override {
        playback_.addTracks(std::move(tracks), before);
    }
    const std::vector<LocalPlaylist>& playlists() const override { return userData_.snapshot().playlists; }
    bool insertTracks(const std::vector<Track>& tracks, const UUID& playlistID,
                      const std::optional<UUID>& before) override {
        return collections_.insertTracks(tracks, playlistID, before);
    }
    void moveEntry(const UUID& entryID, const UUID& playlistID, const std::optional<UUID>& before) override {
        collections_.moveEntry(entryID, playlistID, before);
    }
    bool moveEntriesBefore(const std::vector<UUID>& entryIDs, const UUID& playlistID,
                           const std::optional<UUID>& before) override {
        return collections_.moveEntriesBefore(entryIDs, playlistID, before);
    }

private:
    Playback& playback_;
    UserData& userData_;
    Collections& collections_;
    // Held by value, unlike the models above, so the caller need not keep its own copy after
    // construction.
    ArtworkTrust trust_;
    Log dragLog_;
};

}  // namespace lorvane
