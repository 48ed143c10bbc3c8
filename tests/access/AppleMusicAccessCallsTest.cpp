// The default account operations: authorization read and requested, and the capability with its
// error passed on unchanged.
#include <gtest/gtest.h>

#include "Lorvane/access/AppleMusicAccessCalls.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/foundation/URLError.h"
#include "support/FakeMusicAccount.h"

namespace lorvane {
namespace apple_music_access_calls_test {
namespace {

using platform::MusicAuthorizationStatus;
using testing::FakeMusicAccount;

// Checks the account operations against a fake account, without real waiting. The helper spawns an
// operation on a manual executor, runs the queue until it is idle and takes the result from the
// handle. An error thrown by the operation comes out of that last call, which the second test
// depends on.
template <class T>
T run(async::ManualExecutor& executor, std::function<async::Task<T>()> operation) {
    auto handle = async::spawn(executor, [operation]() -> async::Task<T> { co_return co_await operation(); });
    executor.runUntilIdle();
    return handle.get();
}

TEST(AppleMusicAccessCallsTest, AuthorizationIsTheAuthorizedStatusOnly) {
    async::ManualExecutor executor;
    for (MusicAuthorizationStatus status : allCases<MusicAuthorizationStatus>()) {
        SCOPED_TRACE(std::string(rawValue(status)));
        // A fresh account for each status starts the request count at zero, so exactly one request
        // is expected below.
        FakeMusicAccount account;
        AppleMusicAccessCalls calls(account);
        // Set after the calls were built, so the account has to be read at the time of the call.
        account.status = status;
        EXPECT_EQ(calls.isAuthorized(), status == MusicAuthorizationStatus::authorized);

        // Starting undetermined means that a true answer can only come from the status after the
        // request.
        account.status = MusicAuthorizationStatus::notDetermined;
        account.statusAfterRequest = status;
        EXPECT_EQ(run(executor, calls.requestAuthorization), status == MusicAuthorizationStatus::authorized);
        EXPECT_EQ(account.authorizationRequests, 1);
    }
}

TEST(AppleMusicAccessCallsTest, CatalogPlaybackIsTheSubscriptionsCapabilityAndItsErrorPassesUnchanged) {
    async::ManualExecutor executor;
    FakeMusicAccount account;
    AppleMusicAccessCalls calls(account);

    account.subscription = {true};
    EXPECT_TRUE(run(executor, calls.canPlayCatalogContent));
    // The same calls object must now answer false, so an answer kept from the first call would
    // fail here.
    account.subscription = {false};
    EXPECT_FALSE(run(executor, calls.canPlayCatalogContent));

    account.subscriptionError = std::make_exception_ptr(URLError(URLError::Case::notConnectedToInternet));
    try {
        run(executor, calls.canPlayCatalogContent);
        // Reached only if nothing was thrown; without it the test would pass when the error is
        // swallowed.
        ADD_FAILURE() << "no error";
    } catch (const URLError& error) {
        EXPECT_EQ(error.errorCase(), URLError::Case::notConnectedToInternet);
    }
}

}  // namespace
}  // namespace apple_music_access_calls_test
}  // namespace lorvane
