// The configured account: authorization from the tokens, capability and storefront from the web API.
#include "Platform/music/WebMusicAccount.h"

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::platform {

// Derives authorization from whether the tokens are complete, and takes a successful storefront
// read as the sign of a subscription. The country code is kept from that read, so a later
// currentCountryCode call needs no request, while each authorized currentSubscription call reads
// it afresh.
WebMusicAccount::WebMusicAccount(const MusicTokens& tokens, MusicDataClient& client)
    : client_(client),
      status_(tokens.isComplete() ? MusicAuthorizationStatus::authorized : MusicAuthorizationStatus::notDetermined) {}

async::Task<MusicAuthorizationStatus> WebMusicAccount::requestAuthorization() {
    // Asking again cannot grant anything: notDetermined becomes denied, and nothing here sets
    // authorized after construction.
    if (status_ != MusicAuthorizationStatus::authorized) {
        status_ = MusicAuthorizationStatus::denied;
    }
    co_return status_;
}

async::Task<MusicSubscription> WebMusicAccount::currentSubscription() {
    if (status_ != MusicAuthorizationStatus::authorized) {
        co_return MusicSubscription{false};
    }
    // A failed read throws out of here, so the caller gets the error instead of
    // MusicSubscription{false}, and a country code read earlier stays.
    countryCode_ = co_await readStorefront();
    co_return MusicSubscription{true};
}

async::AsyncStream<MusicSubscription> WebMusicAccount::subscriptionUpdates() {
    // Only the stream half of the pair is returned; nothing here sends an update into it.
    return async::AsyncStream<MusicSubscription>::makeStream().first;
}

async::Task<std::string> WebMusicAccount::currentCountryCode() {
    // status_ is not consulted, so the read is tried even when authorization was denied.
    if (!countryCode_) {
        countryCode_ = co_await readStorefront();
    }
    co_return *countryCode_;
}

// {"data":[{"id":"us","type":"storefronts",...}]}; any other form fails as a decoding error.
async::Task<std::string> WebMusicAccount::readStorefront() {
    MusicDataRequest request(*client_.apiRoot().resolve(storefrontPath));
    request.maximumBytes = 64 * 1024;
    const MusicDataResponse answer = co_await client_.response(std::move(request));
    const json::Json page = json::parse(answer.data);
    const json::Json* data = json::find(page, "data");
    // front() below is undefined on an empty array, so emptiness is ruled out here together with a
    // missing or mistyped entry.
    if (data == nullptr || !data->is_array() || data->empty()) {
        throw json::DecodingError(json::DecodingError::Case::valueNotFound, "The storefront answer has no storefront.",
                                  {"data"});
    }
    std::string identifier = json::required<std::string>(data->front(), "id");
    if (identifier.empty()) {
        throw json::DecodingError(json::DecodingError::Case::dataCorrupted, "The storefront identifier is empty.",
                                  {"data", "Index 0", "id"});
    }
    co_return identifier;
}

}  // namespace lorvane::platform
