// Marking songs and writing the shared marks back to Apple Music through the outbox, one at a
// time, oldest first; every step after an await checks that its delivery is still the current one.
#include "Lorvane/taste/Taste.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/model/RatingOutbox.h"
#include "LorvaneCore/model/TrackIdentity.h"
#include "Lorvane/taste/TasteError.h"

namespace lorvane {

namespace {

bool allCatalogArtists(const std::vector<MusicResource>& artists) {
    return !artists.empty() && std::all_of(artists.begin(), artists.end(), [](const MusicResource& artist) {
        return artist.id.kind == ResourceKind::artist && artist.id.origin == ResourceOrigin::catalog;
    });
}

TrackAffinity toggled(TrackAffinity current, TrackAffinity target) {
    return current == target ? TrackAffinity::neutral : target;
}

}  // namespace

Taste::Taste(TasteUserData& userData, Attribution attribution, std::unique_ptr<RatingGateway> gateway,
             bool isSandboxValidation, async::Executor& executor, const WallClock& clock, const AccessState& access,
             ErrorSink& errors, QObject* parent)
    : QObject(parent),
      ratingTaskID_(UUID::random()),
      userData_(userData),
      attribution_(std::move(attribution)),
      ratingSync_(std::move(gateway), !isSandboxValidation),
      isSandboxValidation_(isSandboxValidation),
      executor_(executor),
      clock_(clock),
      access_(access),
      errors_(errors) {}

Taste::~Taste() { ratingTask_.cancel(); }

async::Task<void> Taste::prepare(async::BackgroundWork& work) { return prepareFor(QPointer<Taste>(this), work); }

async::Task<void> Taste::prepareFor(QPointer<Taste> taste, async::BackgroundWork& work) {
    if (!taste || taste->preparing_) co_return;
    taste->preparing_ = true;
    std::exception_ptr failure;
    try {
        // Each round builds for the library published when it starts; one published meanwhile
        // is built by the next round.
        for (auto snapshot = taste->userData_.snapshot(); snapshot;) {
            // Written by the job alone, read here once it has ended; the snapshot is never changed.
            auto prepared = std::make_shared<Prepared>();
            // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
            std::function<void()> job = [prepared, snapshot] {
                prepared->recordings.prepare(snapshot);
                prepared->librarySongs = LibrarySongIndex(snapshot->library);
                prepared->preferenceList.adopt(snapshot->preferences);
                if (const auto* merged = prepared->preferenceList.mergedForm()) {
                    auto over = std::make_shared<UserSnapshot>(*snapshot);
                    over->preferences = *merged;
                    // A copy shares what the library alone teaches, built once above.
                    prepared->mergedRecordings.emplace(prepared->recordings);
                    prepared->mergedRecordings->prepare(std::move(over));
                }
            };
            co_await work.run(std::move(job));
            if (!taste) co_return;
            // What adopt replaces comes back in prepared: a library's worth of lookups, let go
            // off the main loop.
            taste->adopt(*prepared);
            std::function<void()> release = [spent = std::move(prepared)]() mutable { spent.reset(); };
            co_await work.run(std::move(release));
            if (!taste) co_return;
            const auto current = taste->userData_.snapshot();
            if (!current || current->library.sharesItemsWith(snapshot->library)) break;
            snapshot = current;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!taste) co_return;
    taste->preparing_ = false;
    taste->preparationExpected_ = false;
    emit taste->recordingsPrepared();
    if (failure) std::rethrow_exception(failure);
}

bool Taste::recordingsFollowLibrary(const RecordingLookup::Snapshot& current) const {
    const auto& source = recordings_.source();
    return source && current && source->library.sharesItemsWith(current->library);
}

const TrackPreference* Taste::shownPreference(const Track& track) {
    const auto current = userData_.snapshot();
    const bool preparationAhead = preparing_ || preparationExpected_;
    if (!preparationAhead || recordingsFollowLibrary(current)) return recordings_.preference(track, current);
    if (!recordings_.source()) return nullptr;
    return recordings_.preference(track, recordings_.source());
}

bool Taste::anyShownResting(Date now) const {
    const auto rests = [now](const RecordingLookup::Snapshot& snapshot) {
        return snapshot && std::any_of(snapshot->preferences.begin(), snapshot->preferences.end(),
                                       [now](const TrackPreference& p) { return p.restingUntil && now < *p.restingUntil; });
    };
    const RecordingLookup::Snapshot current = userData_.snapshot();
    return rests(current) || (recordings_.source() != current && rests(recordings_.source()));
}

void Taste::adopt(Prepared& prepared) {
    const auto current = userData_.snapshot();
    if (!current) return;
    const auto sameLibrary = [&](const RecordingLookup::Snapshot& snapshot) {
        return snapshot && snapshot->library.sharesItemsWith(current->library);
    };
    // A part built since for these lists, or kept for a library that is still the published one,
    // is as good and may know more.
    if (sameLibrary(prepared.recordings.source()) && (!recordings_.index() || !recordingsFollowLibrary(current))) {
        std::swap(recordings_, prepared.recordings);
    }
    if (prepared.librarySongs.indexes(current->library) && !librarySongs_.indexes(current->library)) {
        std::swap(librarySongs_, prepared.librarySongs);
    }
    if (prepared.preferenceList.holds(current->preferences) && !preferenceList_.holds(current->preferences)) {
        std::swap(preferenceList_, prepared.preferenceList);
        std::swap(mergedRecordings_, prepared.mergedRecordings);
    }
}

void Taste::toggleLike(const Track& track) { toggle(track, Change::like); }
void Taste::toggleDislike(const Track& track) { toggle(track, Change::dislike); }
void Taste::rest(const Track& track) { updatePreference(track, Change::rest); }
void Taste::endRest(const Track& track) { updatePreference(track, Change::endRest); }

void Taste::toggle(const Track& track, Change change) {
    const TrackPreference* before = recordings_.preference(track, userData_.snapshot());
    const TrackAffinity previous = before ? before->affinity : TrackAffinity::neutral;
    const SaveResult saved = updatePreference(track, change);
    if (saved.wasRefused()) return;
    const TrackPreference* after = recordings_.preference(track, userData_.snapshot());
    const TrackAffinity next = after ? after->affinity : TrackAffinity::neutral;
    if (next == previous) return;
    // Apple Music hears of the change only once the store keeps it: a refused commit takes the
    // like back, and a rating already queued could not be taken back with it.
    saved.whenSettled([taste = QPointer<Taste>(this), track, previous, next](bool durable) {
        if (durable && taste) taste->enqueueRating(track, previous, next);
    });
}

SaveResult Taste::updatePreference(const Track& track, Change change) {
    const auto current = userData_.snapshot();
    UserSnapshot snapshot = current ? *current : UserSnapshot{};
    const TrackPreference* stored = recordings_.preference(track, current);
    TrackPreference preference = stored ? *stored
                                        : TrackPreference{track, TrackAffinity::neutral, std::nullopt, std::nullopt, std::nullopt};
    if (!preference.track.creditedArtists && attribution_) {
        if (auto artists = attribution_(track.id); artists && allCatalogArtists(*artists)) {
            preference.track.creditedArtists = std::move(*artists);
        }
    }

    const Date now = clock_.now();
    switch (change) {
    case Change::like: preference.setAffinity(now, toggled(preference.affinity, TrackAffinity::liked)); break;
    case Change::dislike: preference.setAffinity(now, toggled(preference.affinity, TrackAffinity::disliked)); break;
    case Change::rest: preference.rest(now); break;
    case Change::endRest: preference.endRest(); break;
    }

    Track matching = track;
    if (!librarySongs_.indexes(snapshot.library)) librarySongs_ = LibrarySongIndex(snapshot.library);
    if (const Track* library = librarySongs_.find(track.id)) matching = TrackIdentity::enriched({track}, {*library}).front();
    snapshot.preferences = preferenceList_.storing(preference, matching, snapshot.preferences);
    // The list stored is the merged form with this change: the lookup prepared over that form
    // follows it in place where the one held would rebuild.
    if (preferenceList_.storedIntoMergedForm() && mergedRecordings_ && mergedRecordings_->source() &&
        mergedRecordings_->source()->library.sharesItemsWith(snapshot.library)) {
        std::swap(recordings_, *mergedRecordings_);
    }
    mergedRecordings_.reset();
    // Published at once: the queue and the lists follow now, not when the disk is done.
    SaveResult saved = userData_.saveSnapshot(std::move(snapshot), true);
    if (saved.wasRefused()) return saved;
    emit preferencesChanged();
    // A commit that fails later puts the stored preferences back: the queue and the lists follow
    // them again.
    saved.whenSettled([taste = QPointer<Taste>(this)](bool durable) {
        if (!durable && taste) emit taste->preferencesChanged();
    });
    return saved;
}

void Taste::enqueueRating(const Track& track, TrackAffinity previous, TrackAffinity next) {
    if (!userData_.settingsLoaded() || access_.isSampleMode() || isSandboxValidation_) return;
    auto envelope = userData_.settingsEnvelope();
    const auto before = envelope;
    const auto snapshot = userData_.snapshot();
    std::erase_if(envelope.outbox, [&](const RatingMutation& pending) {
        return recordings_.isSameRecording(pending.songID, track, snapshot);
    });
    if (const auto mutation = RatingMutation::make(track.id, previous, next, userData_.settings(), clock_.now())) {
        if (envelope.outbox.size() >= RatingOutbox::limit) {
            errors_.presentError(std::make_exception_ptr(TasteError(TasteError::Case::ratingQueueFull)));
            return;
        }
        envelope.outbox = RatingOutbox::adding(*mutation, envelope.outbox);
    }
    // A change that queues nothing for Apple Music (sharing off, a song it never hears of) leaves
    // the settings as they are, and the like writes no settings file.
    if (envelope == before) {
        retryPendingRatings();
        return;
    }
    // The file is written off the click; the delivery sends only what it holds, so it starts
    // once the write is in.
    const SaveResult written = userData_.writeSettingsEnvelope(std::move(envelope));
    written.whenSettled([taste = QPointer<Taste>(this)](bool durable) {
        if (durable && taste) taste->retryPendingRatings();
    });
}

void Taste::retryPendingRatings() {
    if (isSendingRatings_) return;
    const auto epoch = access_.accessEpoch();
    if (!epoch) return;
    if (access_.isSampleMode() || isSandboxValidation_) return;
    if (userData_.settingsEnvelope().outbox.empty()) return;
    const UUID taskID = UUID::random();
    ratingTaskID_ = taskID;
    setSendingRatings(true);
    ratingTask_ = async::spawn(executor_, deliverPendingRatings(QPointer<Taste>(this), taskID, *epoch));
}

void Taste::cancelRatingDelivery() {
    ratingTask_.cancel();
    ratingTaskID_ = UUID::random();
    ratingTask_ = {};
    setSendingRatings(false);
}

void Taste::setSendingRatings(bool sending) {
    if (isSendingRatings_ == sending) return;
    isSendingRatings_ = sending;
    emit isSendingRatingsChanged(sending);
}

void Taste::finishRatingDelivery(const UUID& taskID) {
    if (ratingTaskID_ == taskID) setSendingRatings(false);
}

void Taste::reportDeliveryFailure(const UUID& taskID) {
    if (ratingTaskID_ == taskID) errors_.presentError(std::make_exception_ptr(TasteError(TasteError::Case::ratingNotDelivered)));
}

bool Taste::deliveryCurrent(const UUID& taskID, const UUID& epoch) const {
    return ratingTaskID_ == taskID && access_.accessEpoch() == epoch;
}

async::Task<void> Taste::deliverPendingRatings(QPointer<Taste> taste, UUID taskID, UUID epoch) {
    for (bool more = true; more;) {
        try {
            more = co_await deliverHead(taste, taskID, epoch);
        } catch (const async::CancellationError&) {
            more = false;
        } catch (...) {
            if (taste) taste->reportDeliveryFailure(taskID);
            more = false;
        }
    }
    if (taste) taste->finishRatingDelivery(taskID);
}

async::Task<bool> Taste::deliverHead(QPointer<Taste> taste, UUID taskID, UUID epoch) {
    if (!taste) co_return false;
    // The oldest change the settings file holds that is still queued: one whose write has not
    // ended waits for it, and one taken back meanwhile is not sent.
    const auto queued = taste->userData_.settingsEnvelope().outbox;
    const auto written = taste->userData_.writtenSettingsEnvelope().outbox;
    const auto head = std::find_if(written.begin(), written.end(), [&](const RatingMutation& mutation) {
        return std::any_of(queued.begin(), queued.end(), [&](const RatingMutation& pending) { return pending.id == mutation.id; });
    });
    if (head == written.end()) co_return false;
    const RatingMutation sending = *head;
    async::checkCancellation();
    if (!taste->deliveryCurrent(taskID, epoch)) co_return false;
    // A head the user no longer shares stops the delivery and stays queued.
    if (!taste->userData_.settings().allowsSync(sending.consentAffinity)) co_return false;

    co_await taste->ratingSync_.send(sending);

    async::checkCancellation();
    if (!taste || !taste->deliveryCurrent(taskID, epoch)) co_return false;
    // Removed by id, never by position: changes queued during the write survive it.
    auto envelope = taste->userData_.settingsEnvelope();
    std::erase_if(envelope.outbox, [&](const RatingMutation& pending) { return pending.id == sending.id; });
    envelope.ratingsSyncedAt = taste->clock_.now();
    // The next head waits for this record. One that fails puts the sent change back, to be sent
    // again on the next start, the same rating as before; the user reads that Apple Music was not
    // updated rather than the settings file's own failure.
    const SaveResult recorded = taste->userData_.writeSettingsEnvelopeQuietly(std::move(envelope));
    if (!co_await recorded.durable()) throw TasteError(TasteError::Case::ratingNotDelivered);
    co_return true;
}

}  // namespace lorvane
