// subscriptionCapabilityUpdates: the account's catalog-playback capability as a stream of Bool,
// one value per subscription update, fed by a task that stops when the consumer leaves.
#pragma once

#include "LorvaneAsync/AsyncStream.h"
#include "LorvaneAsync/Executor.h"
#include "Platform/music/MusicAccount.h"

namespace lorvane {

// Starts a task on executor that reads the account's subscription updates and yields each one's
// canPlayCatalogContent; the stream finishes when the updates end (with their error, if they
// fail). When the consumer is cancelled or drops the stream, the task is cancelled, which ends
// its reading of the updates. account must outlive the task.
async::AsyncStream<bool> subscriptionCapabilityUpdates(platform::MusicAccount& account, async::Executor& executor);

}  // namespace lorvane
