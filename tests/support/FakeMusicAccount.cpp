// The scripted account's answers and update streams.
#include "support/FakeMusicAccount.h"

#include <algorithm>

namespace lorvane::testing {

// Answers account questions from public fields that a test can change at any time, and feeds
// subscription updates to every stream handed out. Each stream's producer is kept, so publish()
// and finishUpdates() reach all of them, and each ending is recorded through a termination
// callback. Granting authorization changes the stored status, which later status reads then
// return.
async::Task<platform::MusicAuthorizationStatus> FakeMusicAccount::requestAuthorization() {
    ++authorizationRequests;
    status = statusAfterRequest;
    co_return status;
}

async::Task<platform::MusicSubscription> FakeMusicAccount::currentSubscription() {
    if (subscriptionError != nullptr) {
        std::rethrow_exception(subscriptionError);
    }
    co_return subscription;
}

async::AsyncStream<platform::MusicSubscription> FakeMusicAccount::subscriptionUpdates() {
    auto [stream, producer] = async::AsyncStream<platform::MusicSubscription>::makeStream();
    // The callback writes into this object, so the account must outlive the streams it hands out.
    producer.setOnTermination([this](async::AsyncStreamTermination reason) { updateTerminations.push_back(reason); });
    producers_.push_back(producer);
    // A structured binding is not moved implicitly on return, hence the explicit move.
    return std::move(stream);
}

async::Task<std::string> FakeMusicAccount::currentCountryCode() {
    co_return countryCode;
}

void FakeMusicAccount::publish(platform::MusicSubscription update) {
    for (const auto& producer : producers_) {
        producer.yield(update);
    }
}

void FakeMusicAccount::finishUpdates(std::exception_ptr error) {
    for (const auto& producer : producers_) {
        producer.finish(error);
    }
}

int FakeMusicAccount::openUpdateStreams() const {
    // Producers stay in the list after their streams end, so its size alone would count finished
    // ones too.
    return int(std::count_if(producers_.begin(), producers_.end(),
                             [](const auto& producer) { return !producer.isTerminated(); }));
}

}  // namespace lorvane::testing
