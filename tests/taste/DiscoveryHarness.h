// A discovery controller on the manual executor and clock, with a scripted gateway whose calls
// answer at once or wait for the test, a wall clock that follows the manual clock, and a cache
// folder of its own.
#pragma once

#include <chrono>
#include <deque>
#include <utility>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "Lorvane/taste/DiscoveryController.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {

inline constexpr double discoveryEpoch = 800'000'000;

// The wall clock of the run: the manual clock's seconds after a fixed date.
class FollowingWallClock final : public WallClock {
public:
    explicit FollowingWallClock(const async::ManualClock& clock) : clock_(clock) {}
    Date now() const override {
        return Date(discoveryEpoch + std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
    }

private:
    const async::ManualClock& clock_;
};

inline MusicResource catalogArtist(const std::string& id) {
    return MusicResource{ResourceID{id, ResourceKind::artist, ResourceOrigin::catalog}, "Artist " + id, "", {}, {}, {}, {}};
}

// Artist id's album "<id>1" and playlist "<id>2", with the given related artists.
inline DiscoveryArtistBundle artistBundle(const std::string& id, std::vector<std::string> related, Date fetchedAt) {
    DiscoveryArtistBundle bundle;
    bundle.artist = catalogArtist(id);
    bundle.items.push_back(DiscoveryCatalogItem{
        MusicResource{ResourceID{id + "1", ResourceKind::album, ResourceOrigin::catalog}, "Album of " + id, "", {}, {}, {}, {}},
        fetchedAt.addingTimeInterval(-86'400), true, {}});
    bundle.items.push_back(DiscoveryCatalogItem{
        MusicResource{ResourceID{id + "2", ResourceKind::playlist, ResourceOrigin::catalog}, "Playlist of " + id, "", {}, {}, {}, {}},
        std::nullopt, true, {}});
    for (const auto& other : related) bundle.related.push_back(catalogArtist(other));
    bundle.fetchedAt = fetchedAt;
    return bundle;
}

class ScriptedDiscoveryGateway final : public DiscoveryCatalogGateway {
public:
    explicit ScriptedDiscoveryGateway(const WallClock& clock) : clock_(clock) {}

    DiscoveryContext current{std::string(64, 'a'), "us", "en_US"};
    // Contexts answered in turn before `current`.
    std::deque<DiscoveryContext> contexts;
    std::map<std::string, std::vector<std::string>> related;
    // Failures by artist id, each used once.
    std::map<std::string, std::exception_ptr> bundleFailures;
    std::exception_ptr contextFailure;
    // Pages by the requested next link ("" for the first page).
    std::map<std::string, DiscoveryFavoritePage> pages;
    // Every call waits for release().
    bool holds = false;

    std::vector<std::string> calls;

    async::Task<DiscoveryContext> context() override {
        calls.push_back("context");
        co_await hold();
        if (contextFailure) std::rethrow_exception(std::exchange(contextFailure, nullptr));
        if (!contexts.empty()) {
            auto next = contexts.front();
            contexts.pop_front();
            co_return next;
        }
        co_return current;
    }

    async::Task<DiscoveryFavoritePage> favoritePage(std::optional<URL> next) override {
        const std::string key = next ? next->absoluteString() : "";
        calls.push_back("page " + key);
        co_await hold();
        co_return pages.at(key);
    }

    async::Task<DiscoveryArtistBundle> artistBundle(std::string artistID) override {
        calls.push_back("bundle " + artistID);
        co_await hold();
        if (auto it = bundleFailures.find(artistID); it != bundleFailures.end()) {
            auto failure = it->second;
            bundleFailures.erase(it);
            std::rethrow_exception(failure);
        }
        co_return testing::artistBundle(artistID, related[artistID], clock_.now());
    }

    // Releases the oldest waiting call; false when none waits.
    bool release() {
        while (!held_.empty()) {
            auto next = held_.front();
            held_.pop_front();
            if (!next.isResumed()) {
                next.resume();
                return true;
            }
        }
        return false;
    }
    std::size_t waiting() const {
        std::size_t count = 0;
        for (const auto& c : held_) count += c.isResumed() ? 0 : 1;
        return count;
    }

private:
    async::Task<void> hold() {
        if (!holds) co_return;
        auto parked = std::make_shared<std::optional<async::Continuation<void>>>();
        auto park = [this, parked](async::Continuation<void> continuation) {
            *parked = continuation;
            held_.push_back(continuation);
        };
        auto onCancel = [parked] {
            if (*parked && !(*parked)->isResumed()) {
                (*parked)->resumeThrowing(std::make_exception_ptr(async::CancellationError()));
            }
        };
        auto wait = async::withContinuation<void>(park);
        co_await async::withCancellationHandler(std::move(wait), onCancel);
    }

    const WallClock& clock_;
    std::deque<async::Continuation<void>> held_;
};

struct DiscoveryHarness {
    DiscoveryHarness() {
        QObject::connect(&controller, &DiscoveryController::phaseChanged, [this] { ++publications; });
        QObject::connect(&controller, &DiscoveryController::rootsChanged, [this] { ++publications; });
        QObject::connect(&controller, &DiscoveryController::suggestionsChanged, [this] { ++publications; });
        QObject::connect(&controller, &DiscoveryController::resourcesChanged, [this] { ++publications; });
        QObject::connect(&controller, &DiscoveryController::artistsChanged, [this] { ++publications; });
    }

    Date now() const { return wall.now(); }

    // A snapshot pinning the given catalog artists.
    static UserSnapshot pinning(const std::vector<std::string>& artists) {
        UserSnapshot snapshot;
        for (const auto& id : artists) snapshot.pins.push_back(PinnedResource{catalogArtist(id), Date(1)});
        return snapshot;
    }

    // One step of a run: queued work, else the oldest waiting gateway call, else 0.1 s.
    bool step() {
        executor.runUntilIdle();
        if (gateway.release()) {
            executor.runUntilIdle();
            return true;
        }
        if (!controller.isRunning() && clock.sleeperCount() == 0) return false;
        clock.advance(std::chrono::milliseconds(100));
        executor.runUntilIdle();
        return true;
    }

    // Runs until nothing is left to do (at most limit steps).
    void settle(int limit = 2000) {
        for (int i = 0; i < limit && step(); ++i) {
        }
    }

    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    FollowingWallClock wall{clock};
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    AppleTraffic traffic{clock, executor, importLogger(sink)};
    test::ScratchFolder folder;
    DiscoveryCacheStore store{false, folder.path() / "Lorvane"};
    ScriptedDiscoveryGateway gateway{wall};
    DiscoveryController controller{gateway, store, traffic, wall, clock, executor};
    int publications = 0;
};

}  // namespace lorvane::testing
