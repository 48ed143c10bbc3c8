// Keeps music going when the user's queue has played out: looks up the station of the last
// song that may play automatically, starts it at the end of the queue, and skips station songs
// the user does not want to hear again just now.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsync/TaskScope.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/playback/ContinuationRun.h"
#include "LorvaneCore/playback/QueueContinuation.h"
#include "Lorvane/playback/ContinuationUpcoming.h"
#include "Lorvane/playback/PlaybackCatalog.h"
#include "Lorvane/playback/PlaybackQueueEnd.h"

namespace lorvane {

class Playback;

class Continuation final : public QObject, public PlaybackQueueEnd {
    Q_OBJECT

public:
    // Becomes the playback's queue end until it is destroyed.
    Continuation(Playback& playback, PlaybackCatalog& catalog, async::Executor& executor, const WallClock& wallClock);
    ~Continuation() override;

    const std::optional<ContinuationUpcoming>& upcoming() const { return upcoming_; }
    const std::optional<Track>& playingFrom() const { return playingFrom_; }

    std::function<bool()> isEnabled = [] { return false; };

    void observe();
    async::Task<bool> continueAtEnd() override;
    bool ignores(const Track& track) const;
    std::vector<Track> stationUpcoming() const;
    void refresh();
    void setEnabled();
    // What follows the playback model's signals: a new station ends the run unless this
    // continuation is the one starting it; chosen songs and a step back go to the run.
    void stationWillStart();
    void choose(const std::vector<Track>& songs);
    void rewind();

signals:
    void upcomingChanged();
    void playingFromChanged();
    // A line for the status bar: a station song was skipped.
    void statusShown(const std::string& text);

private:
    void updateUpcoming(const QueueState& queue, bool isLastEntry);
    void reviewStationSong();
    void setUpcoming(std::optional<ContinuationUpcoming> value);
    void setPlayingFrom(std::optional<Track> value);
    void cancelLookup();

    Playback& playback_;
    PlaybackCatalog& catalog_;
    const WallClock& wallClock_;
    std::optional<ContinuationUpcoming> upcoming_;
    std::optional<Track> playingFrom_;
    std::optional<QueueContinuation::Moment> lastMoment_;
    Date lastMomentAt_ = Date(-63114076800.0);
    std::optional<async::TaskHandle<void>> lookup_;
    std::optional<ContinuationRun> run_;
    std::optional<ResourceID> runStation_;
    std::optional<ResourceID> lastStationSong_;
    std::optional<ResourceID> skippingSong_;
    bool isStarting_ = false;
    async::TaskScope tasks_;
};

}  // namespace lorvane
