// Taste: like, dislike and rest of songs in the user's preferences, and the delivery of shared
// likes and dislikes to Apple Music through the persistent rating outbox. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibrarySongIndex.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/RecordingLookup.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/TrackPreferenceList.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/playback/PlaybackTaste.h"
#include "Lorvane/storage/ErrorSink.h"
#include "Lorvane/taste/RatingSyncService.h"
#include "Lorvane/taste/TasteUserData.h"

namespace lorvane {

class Taste final : public QObject, public PlaybackTaste {
    Q_OBJECT
    Q_PROPERTY(bool isSendingRatings READ isSendingRatings NOTIFY isSendingRatingsChanged)

public:
    // The credited artists the catalog service's attribution store holds for a song id
    // (TrackAttributionStore.values[id].artists), if any.
    using Attribution = std::function<std::optional<std::vector<MusicResource>>(const ResourceID&)>;

    // The gateway is wrapped in the rating sync service, which forbids remote writes under
    // sandbox validation. userData, executor, clock, access and errors outlive the object; nothing
    // is queued or sent while access has no epoch or is in sample mode.
    Taste(TasteUserData& userData, Attribution attribution, std::unique_ptr<RatingGateway> gateway,
          bool isSandboxValidation, async::Executor& executor, const WallClock& clock, const AccessState& access,
          ErrorSink& errors, QObject* parent = nullptr);
    ~Taste() override;

    void toggleLike(const Track& track);
    void toggleDislike(const Track& track);
    // Rests the song for 90 days from now; a rest never reaches Apple Music.
    void rest(const Track& track);
    void endRest(const Track& track);

    // Builds what a like reads (the library's index, the recording lookup, the kept preference
    // list) for the published snapshot through `work`, off the main thread, and takes each part
    // the user data still publishes the lists of and no like has built meanwhile: a large library
    // just loaded then costs its first like no more than the next one. A library published while
    // it builds is built next, by the same run; called while a run is under way, it leaves that
    // run to it and ends at once. `work` outlives the task.
    async::Task<void> prepare(async::BackgroundWork& work);
    // Whether a preparation is under way.
    bool isPreparing() const { return preparing_; }
    // A preparation is on its way for the snapshot about to be published (or no longer is): until
    // it ends, song rows are answered as while it runs, so a page built in the same turn as the
    // publication does not build the lookup on the main thread beside it.
    void expectPreparation(bool expected) { preparationExpected_ = expected; }

    // The preference a song row shows. While a preparation builds the lookup for a library the
    // lookup does not know yet, the rows are answered from the lookup as it stands (nothing
    // before its first build) rather than rebuilding it on the main thread at paint;
    // `recordingsPrepared` tells them when the built one is taken.
    const TrackPreference* shownPreference(const Track& track);
    // Whether any song the rows are answered from rests at `now`: a list with none spares the
    // lookup of every row.
    bool anyShownResting(Date now) const;

    // Starts a delivery when none runs and one may run.
    void retryPendingRatings();
    // Stops the running delivery; a write under way is not recorded and its change stays queued.
    void cancelRatingDelivery();

    bool isSendingRatings() const { return isSendingRatings_; }
    const UUID& ratingTaskID() const { return ratingTaskID_; }
    // Shared with the song rows and playback, so its cache serves every caller.
    RecordingLookup& recordings() override { return recordings_; }
    RatingSyncService& ratingSync() { return ratingSync_; }

signals:
    void isSendingRatingsChanged(bool sending);
    // A like, dislike or rest was saved.
    void preferencesChanged();
    // A preparation ended: what the rows were shown may have changed.
    void recordingsPrepared();

private:
    enum class Change { like, dislike, rest, endRest };

    // Publishes the change and queues its commit.
    SaveResult updatePreference(const Track& track, Change change);
    void toggle(const Track& track, Change change);
    void enqueueRating(const Track& track, TrackAffinity previous, TrackAffinity next);
    void setSendingRatings(bool sending);
    void finishRatingDelivery(const UUID& taskID);
    // Reports an error of the delivery taskID, unless a later start or a stop superseded it.
    void reportDeliveryFailure(const UUID& taskID);
    bool deliveryCurrent(const UUID& taskID, const UUID& epoch) const;

    // What prepare builds off the main thread, for one snapshot.
    struct Prepared {
        RecordingLookup recordings;
        LibrarySongIndex librarySongs;
        TrackPreferenceList preferenceList;
        // The lookup over the preference list's merged form, when the list is not in it: what the
        // first change leaves is then that form with one entry changed, which it follows in place.
        std::optional<RecordingLookup> mergedRecordings;
    };
    static async::Task<void> prepareFor(QPointer<Taste> taste, async::BackgroundWork& work);
    // Takes the parts of prepared that are better than those held; those replaced go to prepared.
    void adopt(Prepared& prepared);
    // Whether the lookup is built for the published library (or a list sharing its songs).
    bool recordingsFollowLibrary(const RecordingLookup::Snapshot& current) const;

    static async::Task<void> deliverPendingRatings(QPointer<Taste> taste, UUID taskID, UUID epoch);
    // One step: sends the head if it may go; false when the delivery is over.
    static async::Task<bool> deliverHead(QPointer<Taste> taste, UUID taskID, UUID epoch);

    bool isSendingRatings_ = false;
    bool preparing_ = false;
    bool preparationExpected_ = false;
    UUID ratingTaskID_;
    RecordingLookup recordings_;
    // The library of the snapshot last liked in, by song id; rebuilt when another library is published.
    LibrarySongIndex librarySongs_;
    // The preferences last stored with their index: the next like changes both in place.
    TrackPreferenceList preferenceList_;
    // Prepared with preferenceList_ for its merged form; taken by the change stored into that form.
    std::optional<RecordingLookup> mergedRecordings_;
    async::TaskHandle<void> ratingTask_;
    TasteUserData& userData_;
    Attribution attribution_;
    RatingSyncService ratingSync_;
    bool isSandboxValidation_;
    async::Executor& executor_;
    const WallClock& clock_;
    const AccessState& access_;
    ErrorSink& errors_;
};

}  // namespace lorvane
