// The task between the account's subscription updates and the capability stream.
#include "Lorvane/access/SubscriptionCapabilityUpdates.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {

using Capabilities = async::AsyncStream<bool>;

async::Task<void> forwardCapability(platform::MusicAccount* account, Capabilities::Producer capabilities) {
    async::checkCancellation();  // a stream dropped at once never subscribes
    async::AsyncStream<platform::MusicSubscription> updates = account->subscriptionUpdates();
    try {
        while (std::optional<platform::MusicSubscription> update = co_await updates.next()) {
            capabilities.yield(update->canPlayCatalogContent);
        }
    } catch (const async::CancellationError&) {
        throw;  // the consumer left; its stream has already ended
    } catch (...) {
        capabilities.finish(std::current_exception());
        co_return;
    }
    capabilities.finish();
}

}  // namespace

async::AsyncStream<bool> subscriptionCapabilityUpdates(platform::MusicAccount& account, async::Executor& executor) {
    auto [capabilities, producer] = Capabilities::makeStream();
    auto forwarding = async::spawn(executor, forwardCapability(&account, producer));
    producer.setOnTermination([forwarding](async::AsyncStreamTermination reason) {
        if (reason == async::AsyncStreamTermination::cancelled) {
            forwarding.cancel();
        }
    });
    return std::move(capabilities);
}

}  // namespace lorvane
