// The access states' sentences and the state an access error stands for.
#include <memory>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/access/MusicAccessState.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {
namespace music_access_state_test {
namespace {

TEST(MusicAccessStateTest, ConnectionProblemsAreNetworkUnavailableAndEverythingElseServiceUnavailable) {
    using Code = URLError::Case;
    for (Code code : {Code::notConnectedToInternet, Code::networkConnectionLost, Code::timedOut, Code::cannotFindHost,
                      Code::cannotConnectToHost, Code::dnsLookupFailed}) {
        EXPECT_EQ(MusicAccessState(URLError(code)), MusicAccessState::networkUnavailable) << static_cast<int>(code);
    }
    const std::shared_ptr<const std::exception> others[] = {
        std::make_shared<URLError>(Code::badServerResponse),
        std::make_shared<URLError>(Code::cancelled),
        std::make_shared<MusicTokenRequestError>(MusicTokenRequestError::Case::userNotSignedIn),
        std::make_shared<MusicDataRequestError>(503, 0, "", std::nullopt),
        std::make_shared<json::DecodingError>(json::DecodingError::Case::dataCorrupted, "bad"),
        std::make_shared<async::CancellationError>(),
    };
    for (const auto& error : others) {
        EXPECT_EQ(MusicAccessState(*error), MusicAccessState::serviceUnavailable) << error->what();
    }
}

TEST(MusicAccessStateTest, EveryStateHasItsSentence) {
    struct Row {
        MusicAccessState state;
        std::string_view message;
    };
    const Row rows[] = {
        {MusicAccessState::checking, "Checking Apple Music playback access. Please try again shortly."},
        {MusicAccessState::available, "Apple Music playback access is temporarily unavailable. Try again."},
        {MusicAccessState::authorizationRequired, "Allow Apple Music access in system settings."},
        {MusicAccessState::catalogPlaybackUnavailable,
         "Apple Music has not enabled catalog playback for this account. Check Apple Music separately."},
        {MusicAccessState::networkUnavailable,
         "Apple Music access could not be checked because of a connection problem. Check your connection and try "
         "again."},
        {MusicAccessState::serviceUnavailable, "Apple Music playback access is temporarily unavailable. Try again."},
    };
    std::unordered_set<MusicAccessState> states;
    for (const Row& row : rows) {
        EXPECT_EQ(row.state.message(), row.message);
        states.insert(row.state);
    }
    EXPECT_EQ(states.size(), 6u);
}

}  // namespace
}  // namespace music_access_state_test
}  // namespace lorvane
