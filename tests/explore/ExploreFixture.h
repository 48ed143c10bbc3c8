// The Explore page model over the catalog service over the demo catalog's web pages, on manual
// clocks and a manual executor, with the page model's doubles for the rest of the window.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lorvane/explore/CatalogExploreReads.h"
#include "Lorvane/explore/Explore.h"
#include "catalog/CatalogFixture.h"
#include "navigation/NavigationDoubles.h"

namespace lorvane::testing {

inline const ArtworkTrust demoTrust{std::string(platform::DemoCatalog::artworkHost)};

class ExploreFixture : public ::testing::Test, protected CatalogFixture {
protected:
    ExploreFixture() : CatalogFixture(demoTrust) {
        executor.setUnhandledExceptionHandler([this](std::exception_ptr error) { unhandled.push_back(error); });
        service->webAPI = &client;
        navigation.page().failureReason = [](std::exception_ptr) { return PageLoad::Reason(PageLoad::Reason::unknown); };
    }
    ~ExploreFixture() override { EXPECT_TRUE(unhandled.empty()); }

    // Runs body to its end, moving the traffic's clock when everything waits on it.
    template <class Body>
    auto run(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        executor.runUntilIdle();
        for (int turn = 0; turn < 50 && !handle.isFinished(); ++turn) {
            trafficClock.advance(std::chrono::seconds(10));
            executor.runUntilIdle();
        }
        EXPECT_TRUE(handle.isFinished());
        return handle;
    }

    void load(bool more = false) {
        run([this, more]() -> async::Task<void> { co_await explore.loadSection(more); });
    }

    async::ManualClock clock{executor};
    CatalogExploreReads reads{*service};
    FakeCatalog pages{clock};
    FakeUserData userData;
    FakeLibrary library;
    FakePlayback playback;
    // Without access, in sample mode: Explore reads its sections whatever the access.
    AccessState access{true};
    Navigation navigation{pages, userData, library, playback, access, executor, clock, wallClock};
    Explore explore{reads, navigation, executor, clock};
    std::vector<std::exception_ptr> unhandled;
};

inline std::vector<std::string> titles(const std::vector<CatalogExploreItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.title);
    return result;
}

}  // namespace lorvane::testing
