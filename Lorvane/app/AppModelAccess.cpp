// Apple Music access in the application model: authorization and the playback capability, what
// the sub-models drop when access is lost, and what is read again when it comes back.
#include <QCoreApplication>

#include "Lorvane/app/AppModel.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Turns the answers of the Apple Music access calls into the model's access state and reloads
// pages when access returns. The public methods hand a QPointer to coroutines that take it by
// value, so after each suspension the coroutine can see whether the model still exists. Work that
// waits on an answer remembers the authorization generation; renewing that generation makes older
// answers stale. accessRefresh is the central step: it ends in loseAccess or in a playback answer,
// and accessReload follows when access was regained. Subscription updates skip the generation and
// at most schedule a page reread.
async::Task<void> AppModel::refreshAccess() { return accessRefresh(QPointer<AppModel>(this)); }

async::Task<void> AppModel::requestAuthorization() { return authorizationRequest(QPointer<AppModel>(this)); }

// Runs on every refresh that finds no authorization, not just on the first, so its steps must bear
// repetition. Renewing the generation here makes a refresh still waiting for its playback answer
// discard it.
void AppModel::loseAccess() {
    discoveries_->reset(true);
    access().setMusicAccess(MusicAccessState::authorizationRequired);
    taste_->cancelRatingDelivery();
    library_->cancelSync();
    access().renewAuthorizationGeneration();
    navigation_->page().beginNavigation();
    search_->stop();
    explore_->cancel();
    catalog_->invalidate();
    attribution_->reset();
    player_->reset();
    access().setCanPlay(false);
    subscriptionReread_.cancel();
    subscriptionReread_ = {};
    // Reads the flag before it is lowered at the end, so the page and queue are emptied only on
    // the change from authorized to unauthorized. A second loss in a row skips this block.
    if (access().isAuthorized()) {
        OpenPage& page = navigation_->page();
        page.setResources({});
        page.setTracks({});
        page.setRecentResources({});
        page.setResourceDetail(std::nullopt);
        playback_->setQueue(QueueState());
    }
    access().setIsAuthorized(false);
}

async::Task<void> AppModel::accessRefresh(QPointer<AppModel> self) {
    if (!self || self->access().isSampleMode() || !self->userData_->store()) co_return;
    const bool authorized = self->accessCalls_.isAuthorized();
    bool waiting = false;
    bool regained = false;
    if (!authorized) {
        self->loseAccess();
        co_return;
    }
    // Example: from authorizationRequired both flags become true, so the page is reloaded below
    // and no reread is scheduled. From checking only waiting is true; from available neither is,
    // and a positive answer may schedule a reread.
    if (self->access().musicAccess() == MusicAccessState::authorizationRequired) {
        regained = true;
        waiting = true;
    } else {
        waiting = self->access().musicAccess() == MusicAccessState::checking;
    }
    self->access().setIsAuthorized(true);
    if (regained) {
        self->catalog_->invalidate();
        self->attribution_->reset();
        self->access().renewAuthorizationGeneration();
    }
    self->access().setMusicAccess(MusicAccessState::checking);
    // Must be read after the renewal above; an earlier value would make this refresh reject its
    // own answer.
    const UUID generation = self->access().authorizationGeneration();
    try {
        // Copied into the coroutine frame, so the callable outlives the model if that is destroyed
        // during the wait.
        const auto canPlayCatalogContent = self->accessCalls_.canPlayCatalogContent;
        const bool value = co_await canPlayCatalogContent();
        if (!self) co_return;
        // Authorization can be withdrawn while the answer is on its way, so both the generation
        // and the live authorization are checked again before anything is written.
        if (self->access().authorizationGeneration() != generation || !self->accessCalls_.isAuthorized()) co_return;
        self->access().setCanPlay(value);
        self->access().setMusicAccess(value ? MusicAccessState::available : MusicAccessState::catalogPlaybackUnavailable);
        // A first answer comes with the start or a regained access, which read their pages
        // anyway; a later one may be what pages that failed for want of a subscription wait for.
        if (value && !waiting) self->scheduleSubscriptionReread();
    } catch (const async::CancellationError&) {
    } catch (const std::exception& error) {
        if (!self || self->access().authorizationGeneration() != generation) co_return;
        self->access().setCanPlay(false);
        self->access().setMusicAccess(MusicAccessState(error));
    }
    if (!self) co_return;
    // A regained access reloads even when playback is unavailable or the check failed with an
    // error. If the generation moved on during the wait, whoever renewed it is responsible for
    // what follows.
    if (regained && self->access().authorizationGeneration() == generation) {
        self->artworkBroker_->updateIdentities(self->userData_->snapshot());
        co_await accessReload(self);
    }
}

async::Task<void> AppModel::authorizationRequest(QPointer<AppModel> self) {
    if (!self || !self->userData_->store() || self->access().isSampleMode()) co_return;
    const UUID generation = self->access().authorizationGeneration();
    const auto request = self->accessCalls_.requestAuthorization;
    const bool granted = co_await request();
    if (!self) co_return;
    if (granted) {
        // While the request was open, another refresh may have regained access, leaving a new
        // generation and a state other than authorizationRequired; that refresh does the reload.
        // If the generation changed because access was lost, the state is authorizationRequired
        // and the grant is still handled here.
        if (self->access().authorizationGeneration() != generation &&
            self->access().musicAccess() != MusicAccessState::authorizationRequired) {
            co_return;
        }
        self->catalog_->invalidate();
        self->attribution_->reset();
        self->access().renewAuthorizationGeneration();
        // With the state at checking, accessRefresh does not count this as regained and leaves the
        // reload to the call below, so pages are read once and not twice.
        self->access().setMusicAccess(MusicAccessState::checking);
        co_await accessRefresh(self);
        if (!self || !self->access().isAuthorized()) co_return;
        self->artworkBroker_->updateIdentities(self->userData_->snapshot());
        co_await accessReload(self);
        co_return;
    }
    self->state_.setErrorMessage(
        QCoreApplication::translate("Lorvane", "Allow Apple Music access in system settings to connect.").toStdString());
    // Still needed after a refusal: it brings the access state in line with what the system now
    // reports.
    co_await accessRefresh(self);
}

async::Task<void> AppModel::reloadAfterAccessChange() { return accessReload(QPointer<AppModel>(this)); }

async::Task<void> AppModel::accessReload(QPointer<AppModel> self) {
    if (!self) co_return;
    ++self->accessReloads_;
    Navigation* navigation = self->navigation_.get();
    // With no open resource, no exploring and no search term, the home page is what is shown, and
    // loading it is enough. Otherwise the current page goes first, then discoveries, account
    // playlists and artist relationships.
    if (!navigation->page().currentResource() && !self->explore_->isExploring() && !self->search_->searchTerm()) {
        co_await navigation->loadHome();
        co_return;
    }
    co_await navigation->reloadPage();
    if (!self) co_return;
    self->refreshDiscoveries();
    Library* library = self->library_.get();
    co_await library->refreshAccountPlaylists();
    if (!self) co_return;
    co_await library->refreshArtistRelationships();
}

void AppModel::applySubscriptionUpdate(bool canPlayCatalogContent) {
    if (!access().isAuthorized() || access().isSampleMode()) return;
    // A negative update does not replace a network or service failure with a missing subscription.
    // Example: networkUnavailable with false stays as it is, while networkUnavailable with true
    // becomes available and may reread the page.
    const bool ignored =
        (access().musicAccess() == MusicAccessState::available && canPlayCatalogContent) ||
        (!canPlayCatalogContent && (access().musicAccess() == MusicAccessState::catalogPlaybackUnavailable ||
                                    access().musicAccess() == MusicAccessState::networkUnavailable ||
                                    access().musicAccess() == MusicAccessState::serviceUnavailable));
    if (ignored) return;
    access().setCanPlay(canPlayCatalogContent);
    access().setMusicAccess(canPlayCatalogContent ? MusicAccessState::available : MusicAccessState::catalogPlaybackUnavailable);
    if (canPlayCatalogContent) scheduleSubscriptionReread();
}

bool AppModel::needsSubscriptionReread() {
    const PageLoad::Reason noSubscription(PageLoad::Reason::noSubscription);
    const OpenPage& page = navigation_->page();
    if (page.load().reason() == noSubscription) return true;
    if (search_->more().reason() == noSubscription) return true;
    for (const auto& [section, reason] : page.artistSectionFailures()) {
        if (reason == noSubscription) return true;
    }
    // A failed explore load counts only while exploring is on; a reason left from an earlier visit
    // triggers nothing.
    return explore_->isExploring() && explore_->load().reason() == noSubscription;
}

void AppModel::scheduleSubscriptionReread() {
    if (!needsSubscriptionReread()) return;
    // Cancelling the earlier task first keeps one reread at a time; loseAccess cancels it through
    // the same handle.
    subscriptionReread_.cancel();
    subscriptionReread_ = async::spawn(*executor_, pageReload(QPointer<AppModel>(this)));
}

async::Task<void> AppModel::pageReload(QPointer<AppModel> self) {
    if (!self) co_return;
    Navigation* navigation = self->navigation_.get();
    co_await navigation->reloadPage();
}

async::Task<void> AppModel::retryPage(PageLoad load) { return pageRetry(QPointer<AppModel>(this), load); }

async::Task<void> AppModel::pageRetry(QPointer<AppModel> self, PageLoad load) {
    if (!self) co_return;
    // A granted request reloads the pages itself, so this branch must not go on to pageReload.
    if (load.needsAuthorization()) {
        co_await authorizationRequest(self);
        co_return;
    }
    co_await pageReload(self);
}

}  // namespace lorvane
