// Passing a rating write on to the gateway, unless remote writes are forbidden.
#include "Lorvane/taste/RatingSyncService.h"

namespace lorvane {

async::Task<void> RatingSyncService::send(RatingMutation mutation) {
    if (!allowsRemoteWrites_) throw SyncError();
    co_await gateway_->send(std::move(mutation));
}

}  // namespace lorvane
