// The application model's access refresh, its authorization request and subscription updates,
// the settings changes and the guards of the maintenance actions, over a started model whose
// account answers are replaced by the test.
#include <gtest/gtest.h>

#include <optional>

#include "AppFixture.h"
#include "Lorvane/storage/UserDataError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::testing {
namespace {

class AppModelAccessTest : public AppFixture {
protected:
    void SetUp() override {
        model = makeModel();
        run(model->start());
        ASSERT_EQ(model->musicAccess(), MusicAccessState::available);
        model->accessCalls().isAuthorized = [this] { return authorized; };
        model->accessCalls().canPlayCatalogContent = [this]() -> async::Task<bool> {
            if (capabilityFailure) std::rethrow_exception(capabilityFailure);
            co_return capability;
        };
        model->accessCalls().requestAuthorization = [this]() -> async::Task<bool> {
            authorized = grants;
            co_return grants;
        };
    }

    std::unique_ptr<AppModel> model;
    bool authorized = true;
    bool capability = true;
    bool grants = true;
    std::exception_ptr capabilityFailure;
};

TEST_F(AppModelAccessTest, ARefreshSetsTheAccessStateFromTheAccountsAnswers) {
    struct Case {
        const char* name;
        bool authorized;
        bool capability;
        std::exception_ptr failure;
        MusicAccessState expected;
        bool canPlay;
    };
    const Case cases[] = {
        {"authorized and able to play", true, true, nullptr, MusicAccessState::available, true},
        {"no catalog playback", true, false, nullptr, MusicAccessState::catalogPlaybackUnavailable, false},
        {"a connection problem", true, true, std::make_exception_ptr(URLError(URLError::Case::timedOut)),
         MusicAccessState::networkUnavailable, false},
        {"a bad answer", true, true, std::make_exception_ptr(URLError(URLError::Case::badServerResponse)),
         MusicAccessState::serviceUnavailable, false},
        {"authorization withdrawn", false, true, nullptr, MusicAccessState::authorizationRequired, false},
        {"authorization given again", true, true, nullptr, MusicAccessState::available, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UUID generation = model->authorizationGeneration();
        const bool wasRequired = model->musicAccess() == MusicAccessState::authorizationRequired;
        const int reloads = model->accessReloads();
        authorized = c.authorized;
        capability = c.capability;
        capabilityFailure = c.failure;
        run(model->refreshAccess());
        EXPECT_EQ(model->musicAccess(), c.expected);
        EXPECT_EQ(model->canPlay(), c.canPlay);
        EXPECT_EQ(model->isAuthorized(), c.authorized);
        // Losing or regaining access starts a new epoch; regaining also reads the pages again.
        EXPECT_EQ(model->authorizationGeneration() != generation, !c.authorized || wasRequired);
        EXPECT_EQ(model->accessReloads(), reloads + (wasRequired && c.authorized ? 1 : 0));
    }
}

TEST_F(AppModelAccessTest, LosingAccessStopsTheRunningImport) {
    model->library().startImport();
    executor.runUntilIdle();
    ASSERT_TRUE(model->library().isSyncing());
    authorized = false;
    run(model->refreshAccess());
    EXPECT_FALSE(model->library().isSyncing());
    EXPECT_EQ(model->library().importStatus(), LibraryImportStatus::idle());
    driveUntil([&] { return !model->library().hasSyncTask(); });
    EXPECT_TRUE(model->userData().snapshot().library.empty());
}

TEST_F(AppModelAccessTest, ARefusedRequestAsksForAccessInSystemSettings) {
    authorized = false;
    grants = false;
    run(model->requestAuthorization());
    EXPECT_EQ(model->errorMessage(), "Allow Apple Music access in System Settings to connect.");
    EXPECT_EQ(model->musicAccess(), MusicAccessState::authorizationRequired);

    model->clearErrorMessage();
    grants = true;
    run(model->requestAuthorization());
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(model->musicAccess(), MusicAccessState::available);
    EXPECT_TRUE(model->isAuthorized());
}

TEST_F(AppModelAccessTest, SubscriptionUpdatesMoveBetweenAvailableAndUnavailable) {
    struct Case {
        MusicAccessState before;
        bool update;
        MusicAccessState after;
    };
    const Case cases[] = {
        {MusicAccessState::available, true, MusicAccessState::available},
        {MusicAccessState::available, false, MusicAccessState::catalogPlaybackUnavailable},
        {MusicAccessState::catalogPlaybackUnavailable, true, MusicAccessState::available},
        {MusicAccessState::networkUnavailable, false, MusicAccessState::networkUnavailable},
        {MusicAccessState::serviceUnavailable, true, MusicAccessState::available},
    };
    for (const Case& c : cases) {
        capability = c.before == MusicAccessState::available;
        capabilityFailure = c.before == MusicAccessState::networkUnavailable
                                ? std::make_exception_ptr(URLError(URLError::Case::timedOut))
                            : c.before == MusicAccessState::serviceUnavailable
                                ? std::make_exception_ptr(URLError(URLError::Case::badServerResponse))
                                : nullptr;
        run(model->refreshAccess());
        ASSERT_EQ(model->musicAccess(), c.before);
        model->applySubscriptionUpdate(c.update);
        EXPECT_EQ(model->musicAccess(), c.after) << int(c.before.value) << " " << c.update;
    }
}

TEST_F(AppModelAccessTest, SettingsChangesSaveTheEnvelopeAndKeepTheirRules) {
    AppSettings settings = model->userData().settings();
    settings.contributesToListeningHistory = !settings.contributesToListeningHistory;
    model->changeSettings(settings);
    EXPECT_EQ(model->userData().settings(), settings);
    EXPECT_TRUE(model->userData().settingsEnvelope().listeningHistoryNoticeDismissed);

    // The same value again changes nothing.
    model->setContributesToListeningHistory(settings.contributesToListeningHistory);
    EXPECT_EQ(model->userData().settings(), settings);

    model->setBackground(AppBackground::aurora);
    model->setContinuesWithStation(false);
    EXPECT_EQ(model->userData().settings().background, AppBackground::aurora);
    EXPECT_FALSE(model->userData().settings().continuesWithStation);
}

TEST_F(AppModelAccessTest, InTheValidationProfileRatingSyncAndHistoryStayOff) {
    auto validation = makeModel(LorvaneExecutionProfile::sandboxValidation);
    // Before the settings are loaded nothing changes.
    AppSettings settings;
    settings.syncLikes = true;
    validation->changeSettings(settings);
    EXPECT_FALSE(validation->userData().settingsLoaded());

    validation->loadSettings();
    ASSERT_TRUE(validation->userData().settingsLoaded());
    settings = validation->userData().settings();
    settings.syncLikes = true;
    settings.syncDislikes = true;
    settings.contributesToListeningHistory = true;
    validation->changeSettings(settings);
    EXPECT_FALSE(validation->userData().settings().syncLikes);
    EXPECT_FALSE(validation->userData().settings().syncDislikes);
    EXPECT_FALSE(validation->userData().settings().contributesToListeningHistory);
    validation->setContributesToListeningHistory(true);
    EXPECT_FALSE(validation->userData().settings().contributesToListeningHistory);
}

TEST_F(AppModelAccessTest, MaintenanceWaitsForTheLibraryImportAndClearsTheCaches) {
    model->library().startImport();
    executor.runUntilIdle();
    ASSERT_TRUE(model->library().isSyncing());
    EXPECT_FALSE(model->resetAllData("RESET"));
    run(model->clearCaches());
    EXPECT_FALSE(model->statusMessage());
    // The image cache does not depend on the library.
    model->clearImageCache();
    EXPECT_EQ(model->statusMessage(), "Image cache cleared.");

    driveUntil([&] { return !model->library().isSyncing() && !model->library().hasSyncTask(); });
    run(model->clearCatalogCache());
    EXPECT_EQ(model->statusMessage(), "Catalog cache cleared.");
    run(model->clearCaches());
    EXPECT_EQ(model->statusMessage(), "Caches cleared. Your playlists and preferences were preserved.");
    EXPECT_EQ(model->preferenceMetrics().catalogEntries, 0);
    EXPECT_FALSE(model->isMaintainingData());
    EXPECT_FALSE(model->userData().snapshot().library.empty());
}

TEST_F(AppModelAccessTest, ErrorsShowTheirOwnTextOrAFixedOne) {
    model->presentError(std::runtime_error("no text for the user"));
    EXPECT_EQ(model->errorMessage(), "This action could not be completed. Check your connection and try again.");
    model->presentError(MusicTokenRequestError(MusicTokenRequestError::Case::userTokenRequestFailed));
    EXPECT_EQ(model->errorMessage(), "Apple Music did not accept Lorvane’s request. Try again in a moment.");
    model->presentError(UserDataError::storageUnavailable());
    EXPECT_EQ(model->errorMessage(), UserDataError::storageUnavailable().description());
    model->clearErrorMessage();
    EXPECT_FALSE(model->errorMessage());
}

}  // namespace
}  // namespace lorvane::testing
