// The rating write to the Apple Music web API: PUT of 1 or -1 to the song's rating, DELETE to
// take one back, under "/v1/me/ratings/songs" or "/v1/me/ratings/library-songs".
#pragma once

#include <string>

#include "Lorvane/taste/RatingGateway.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicDataRequest.h"

namespace lorvane {

class AppleRatingGateway final : public RatingGateway {
public:
    static constexpr const char* ratingsPath = "/v1/me/ratings";

    // client and account outlive the gateway.
    AppleRatingGateway(platform::MusicDataClient& client, const platform::MusicAccount& account)
        : client_(client), account_(account) {}

    // Only an answer of 200-299 counts as written; any other answer, whatever the client makes
    // of it, is a failure, so the change stays in the outbox.
    async::Task<void> send(RatingMutation mutation) override;

    // The request for a mutation; URLError badURL for an id that may not go into the path.
    platform::MusicDataRequest makeRequest(const RatingMutation& mutation) const;

    // {"type":"rating","attributes":{"value":1}} (or -1).
    static std::string body(TrackAffinity affinity);

private:
    platform::MusicDataClient& client_;
    const platform::MusicAccount& account_;
};

}  // namespace lorvane
