// The catalog service over the demo catalog's web pages on manual clocks and a manual executor: a
// data client that counts the paths asked, can hold answers until released and can fail the next
// requests with given errors.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "support/FakeMusicAccount.h"

namespace lorvane::testing {

class ScriptedDataClient final : public platform::MusicDataClient {
public:
    explicit ScriptedDataClient(platform::DemoCatalog& catalog) : demo_(catalog) {}

    const platform::MusicAPIRoot& apiRoot() const override { return demo_.apiRoot(); }

    async::Task<platform::MusicDataResponse> response(platform::MusicDataRequest request) override {
        paths.push_back(request.url.path());
        if (holding) {
            auto park = [this](async::Continuation<void> c) { held_.push_back(c); };
            co_await async::withContinuation<void>(park);
        }
        if (!failures.empty()) {
            const std::exception_ptr failure = failures.front();
            failures.pop_front();
            std::rethrow_exception(failure);
        }
        co_return co_await demo_.response(std::move(request));
    }

    // Lets every held request go on.
    void release() {
        for (const auto& continuation : std::exchange(held_, {})) continuation.resume();
    }
    std::size_t heldCount() const { return held_.size(); }

    // The paths asked, in order.
    std::vector<std::string> paths;
    // Thrown by the next requests, one each, instead of answering.
    std::deque<std::exception_ptr> failures;
    bool holding = false;

private:
    platform::DemoMusicDataClient demo_;
    std::vector<async::Continuation<void>> held_;
};

struct CatalogFixture {
    // artworkTrust: the artwork hosts the service trusts.
    explicit CatalogFixture(ArtworkTrust artworkTrust = {}) : artworkTrust(std::move(artworkTrust)) {
        account.status = platform::MusicAuthorizationStatus::authorized;
    }

    // Runs body to its end on the manual executor, moving no clock.
    template <class Body>
    auto run(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        executor.runUntilIdle();
        if (!handle.isFinished()) throw std::runtime_error("the task did not end");
        return handle.get();
    }

    // Starts body without running it.
    template <class Body>
    auto start(Body body) {
        return async::spawn(executor, std::move(body));
    }

    std::size_t requestCount() const { return client.paths.size(); }

    async::ManualExecutor executor;
    async::ManualClock trafficClock{executor};
    ManualWallClock wallClock{Date(800000000)};
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    AppleTraffic traffic{trafficClock, executor, importLogger(sink)};
    FakeMusicAccount account;
    platform::DemoCatalog demo;
    ScriptedDataClient client{demo};
    platform::WebMusicService music{client, account};
    std::string locale = "en_US";
    std::optional<std::filesystem::path> cachesDirectory;
    ArtworkTrust artworkTrust;
    std::unique_ptr<MusicCatalogService> service = makeService();

    std::unique_ptr<MusicCatalogService> makeService() {
        return std::make_unique<MusicCatalogService>(music, account, traffic, wallClock, executor, cachesDirectory,
                                                     [this] { return locale; }, artworkTrust);
    }
};

// The error a finished task ended with, as a short name ("cancelled", "resourceUnavailable",
// "authorizationRequired", "refused 429", "URLError", "decoding", "other"), or "none".
template <class T>
std::string failureOf(const async::TaskHandle<T>& handle) {
    try {
        handle.get();
    } catch (const async::CancellationError&) {
        return "cancelled";
    } catch (const CatalogError& error) {
        return std::string(rawValue(error.errorCase()));
    } catch (const MusicDataRequestError& error) {
        return "refused " + std::to_string(error.status());
    } catch (const URLError&) {
        return "URLError";
    } catch (const json::DecodingError&) {
        return "decoding";
    } catch (const AppleTraffic::Holding&) {
        return "holding";
    } catch (...) {
        return "other";
    }
    return "none";
}

}  // namespace lorvane::testing
