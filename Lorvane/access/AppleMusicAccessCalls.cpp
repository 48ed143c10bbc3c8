// The default account operations. Each async one is a plain function of the account, so a task
// in flight does not depend on the operation object that started it.
#include "Lorvane/access/AppleMusicAccessCalls.h"

namespace lorvane {

namespace {

using platform::MusicAuthorizationStatus;

async::Task<bool> requestAuthorizationOf(platform::MusicAccount* account) {
    co_return co_await account->requestAuthorization() == MusicAuthorizationStatus::authorized;
}

async::Task<bool> canPlayCatalogContentOf(platform::MusicAccount* account) {
    const platform::MusicSubscription subscription = co_await account->currentSubscription();
    co_return subscription.canPlayCatalogContent;
}

}  // namespace

AppleMusicAccessCalls::AppleMusicAccessCalls(platform::MusicAccount& account)
    : isAuthorized([account = &account] { return account->authorizationStatus() == MusicAuthorizationStatus::authorized; }),
      requestAuthorization([account = &account] { return requestAuthorizationOf(account); }),
      canPlayCatalogContent([account = &account] { return canPlayCatalogContentOf(account); }) {}

}  // namespace lorvane
