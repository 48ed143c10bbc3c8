// Watching the player for the end of the queue, starting the seed's station, and reviewing
// each station song of the run.
#include "Lorvane/playback/Continuation.h"

#include <QPointer>

#include "LorvaneAsync/Cancellation.h"
#include "Lorvane/playback/Playback.h"

namespace lorvane {

// Keeps music going past the queue's last entry by starting a station seeded from the queue.
// observe() is the driver: near the end it has updateUpcoming() look the station up early, and
// once the queue has run out it spawns continueAtEnd(), which waits for that look-up and starts
// the station. From then on observe() hands over to reviewStationSong(), which skips unwanted or
// just-heard songs. The run's fields are set together before the start and cleared together by
// refresh(), while isStarting_ keeps the start itself from clearing them.
Continuation::Continuation(Playback& playback, PlaybackCatalog& catalog, async::Executor& executor,
                           const WallClock& wallClock)
    : playback_(playback), catalog_(catalog), wallClock_(wallClock), tasks_(executor) {
    playback_.setQueueEnd(this);
}

Continuation::~Continuation() { playback_.setQueueEnd(nullptr); }

void Continuation::setUpcoming(std::optional<ContinuationUpcoming> value) {
    // An equal value emits nothing, so repeated observations do not wake listeners.
    if (upcoming_ == value) return;
    upcoming_ = std::move(value);
    emit upcomingChanged();
}

void Continuation::setPlayingFrom(std::optional<Track> value) {
    if (playingFrom_ == value) return;
    playingFrom_ = std::move(value);
    emit playingFromChanged();
}

void Continuation::cancelLookup() {
    if (lookup_) lookup_->cancel();
    lookup_.reset();
}

void Continuation::observe() {
    MusicPlaybackController& player = playback_.player();
    if (player.isStation()) {
        // A moment left from the queue must not be compared with one taken after the station,
        // which could start a continuation by mistake.
        lastMoment_.reset();
        reviewStationSong();
        return;
    }
    // During a start the player may not be on the station yet, and refreshing here would drop the
    // run just set up.
    if (!isStarting_) refresh();
    const QueueState& queue = playback_.queue();
    bool isLast = QueueContinuation::isLastEntry(queue);
    updateUpcoming(queue, isLast);
    std::optional<double> duration;
    if (player.nowPlaying() && player.nowPlaying()->duration) {
        duration = player.nowPlaying()->duration;
    } else if (std::optional<QueueEntry> current = queue.currentEntry()) {
        duration = current->track.duration;
    }
    QueueContinuation::Moment moment(player.isPlaying(), isLast, duration, player.playbackTime());
    Date now = wallClock_.now();
    // The previous moment is what is judged, since by now the player may already have stopped and
    // lost its position. The first observation has nothing to compare with and only records.
    if (lastMoment_ && !player.isPreparing()) {
        double sinceCommand = now.timeIntervalSince(player.lastCommandAt());
        double sinceMoment = now.timeIntervalSince(lastMomentAt_);
        if (QueueContinuation::shouldContinue(*lastMoment_, player.isPlaying(), sinceCommand, sinceMoment)) {
            auto body = [this]() -> async::Task<void> { co_await continueAtEnd(); };
            tasks_.spawn(body);
        }
    }
    lastMoment_ = moment;
    lastMomentAt_ = now;
}

void Continuation::updateUpcoming(const QueueState& queue, bool isLastEntry) {
    std::optional<Track> seed;
    if (isEnabled() && isLastEntry) {
        seed = QueueContinuation::seedTrack(queue, [this](const Track& track) {
            return playback_.allowsAutomaticPlayback(track);
        });
        // The station is looked up by the catalog song the library knows the seed as.
        if (seed) seed = playback_.withKnownIdentity(*seed);
    }
    if (seed) {
        // The same seed keeps its look-up or result, even an unavailable one, so observing again
        // does not ask the catalog again.
        if (upcoming_ && upcoming_->song.id == seed->id) return;
        cancelLookup();
        setUpcoming(ContinuationUpcoming::lookingUp(*seed));
        QPointer<Continuation> self(this);
        PlaybackCatalog* catalog = &catalog_;
        Track song = *seed;
        auto body = [self, catalog, song]() -> async::Task<void> {
            std::optional<MusicResource> station;
            try {
                station = co_await catalog->stationForResource(song);
            } catch (...) {
                // A failed look-up counts as no station.
            }
            if (!self || async::isCancelled()) co_return;
            // The seed may have changed during the wait: an answer for song A is dropped if
            // upcoming is now about song B.
            if (!self->upcoming_ || self->upcoming_->song.id != song.id) co_return;
            self->setUpcoming(station ? ContinuationUpcoming::ready(song, *station)
                                      : ContinuationUpcoming::unavailable(song));
        };
        lookup_ = tasks_.spawn(body);
        return;
    }
    if (upcoming_) {
        cancelLookup();
        setUpcoming(std::nullopt);
    }
}

async::Task<bool> Continuation::continueAtEnd() {
    if (upcoming_ && upcoming_->state == ContinuationUpcoming::Case::lookingUp && lookup_) {
        // A copy of the handle, because cancelLookup() can reset lookup_ while this waits.
        async::TaskHandle<void> lookup = *lookup_;
        try {
            co_await lookup.value();
        } catch (...) {
            // A cancelled look-up leaves upcoming as it was.
        }
    }
    // Checked after the wait, during which the setting may have changed or another call may have
    // begun the start.
    if (!isEnabled() || isStarting_) co_return false;
    if (!upcoming_ || upcoming_->state != ContinuationUpcoming::Case::ready) co_return false;
    // Copied out, since upcoming_ can be replaced or cleared while the station starts.
    Track song = upcoming_->song;
    MusicResource station = *upcoming_->station;
    isStarting_ = true;
    // The run compares tracks alone: each heard song carries the identity the library knows, so
    // a station's catalog copy of a library song just played is still recognised.
    std::vector<Track> heard;
    for (const QueueEntry& entry : playback_.queue().entries) heard.push_back(playback_.withKnownIdentity(entry.track));
    // Set before playStation(), so a station song observed during the start already finds a run to
    // be reviewed against.
    run_ = ContinuationRun(song, std::move(heard));
    runStation_ = station.id;
    lastStationSong_.reset();
    skippingSong_.reset();
    co_await playback_.playStation(station);
    // Success is judged by what the player is on now: if another station took over during the
    // wait, the ids differ and the run is dropped below.
    const std::optional<MusicResource>& playing = playback_.stationResource();
    if (playback_.player().isStation() && playing && playing->id == station.id) {
        setUpcoming(std::nullopt);
        setPlayingFrom(song);
        reviewStationSong();
        isStarting_ = false;
        co_return true;
    }
    refresh();
    isStarting_ = false;
    co_return false;
}

void Continuation::reviewStationSong() {
    MusicPlaybackController& player = playback_.player();
    const std::optional<MusicResource>& station = playback_.stationResource();
    // Any mismatch means the run is over, for instance when the listener chose another station;
    // during a start it is only left alone.
    if (!run_ || !isEnabled() || !runStation_ || !player.isStation() || !station || station->id != *runStation_) {
        if (!isStarting_) refresh();
        return;
    }
    const std::optional<Track>& song = player.nowPlaying();
    if (!player.isPlaying() || player.isPreparing() || !song || song->title.empty()) return;
    // Each song is decided once, though observe() comes here repeatedly. A song still preparing
    // has returned above without being recorded, so it is reviewed once it plays.
    if (lastStationSong_ == song->id) return;
    lastStationSong_ = song->id;
    std::optional<ContinuationRun::SkipReason> reason = run_->decide(*song, playback_.allowsAutomaticPlayback(*song));
    if (!reason) {
        skippingSong_.reset();
        return;
    }
    skippingSong_ = song->id;
    std::string ending = *reason == ContinuationRun::SkipReason::notWanted ? "”: it’s resting or disliked."
                                                                            : "”: it just played.";
    emit statusShown("Skipped “" + song->title + ending);
    QPointer<Continuation> self(this);
    Track skipped = *song;
    auto body = [self, skipped]() -> async::Task<void> {
        if (!self) co_return;
        co_await self->playback_.next();
        if (!self) co_return;
        const std::optional<Track>& now = self->playback_.player().nowPlaying();
        // If the same song is still on after next(), the skip did not move the player, so the mark
        // goes and ignores() stops hiding the song.
        if (self->skippingSong_ == skipped.id && now && now->id == skipped.id) self->skippingSong_.reset();
    };
    tasks_.spawn(body);
}

bool Continuation::ignores(const Track& track) const {
    if (!run_ || !isEnabled()) return false;
    const std::optional<MusicResource>& station = playback_.stationResource();
    if (playback_.player().isStation()) {
        // The run's verdicts hold only for its own station; on another one nothing is ignored.
        if (station ? runStation_ != station->id : runStation_.has_value()) return false;
    } else if (runStation_) {
        return false;
    }
    // The song already reviewed is answered from its recorded decision; only others are put to the
    // run.
    if (lastStationSong_ == track.id) return skippingSong_ == track.id;
    return run_->wouldSkip(track, playback_.allowsAutomaticPlayback(track));
}

std::vector<Track> Continuation::stationUpcoming() const {
    std::vector<Track> songs;
    for (const Track& track : playback_.player().stationUpcoming()) {
        if (!ignores(track)) songs.push_back(track);
    }
    return songs;
}

void Continuation::refresh() {
    // Without a run or a playing-from song there is nothing to clear.
    if (!run_ && !playingFrom_) return;
    run_.reset();
    runStation_.reset();
    lastStationSong_.reset();
    skippingSong_.reset();
    setPlayingFrom(std::nullopt);
}

void Continuation::setEnabled() {
    if (isEnabled()) {
        // Turned on at the last entry, the look-up starts now instead of at the next observation.
        updateUpcoming(playback_.queue(), QueueContinuation::isLastEntry(playback_.queue()));
        return;
    }
    cancelLookup();
    setUpcoming(std::nullopt);
    refresh();
}

void Continuation::stationWillStart() {
    if (!isStarting_) refresh();
}

void Continuation::choose(const std::vector<Track>& songs) {
    if (!run_) return;
    std::vector<Track> known;
    // Mapped to known identities like the heard songs, so the run compares like with like.
    for (const Track& song : songs) known.push_back(playback_.withKnownIdentity(song));
    run_->choose(known);
}

void Continuation::rewind() {
    if (run_) run_->rewind(playback_.player().nowPlaying());
}

}  // namespace lorvane
