// Building and sending one rating write.
#include "Lorvane/taste/AppleRatingGateway.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"
#include "Platform/music/MusicAuthorizationStatus.h"

namespace lorvane {

namespace {

// Every byte outside the unreserved characters percent-encoded: the id is one path segment.
std::string pathSegment(const std::string& raw) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string segment;
    // The bytes are read as unsigned so that one of 0x80 or more stays positive and gives a valid
    // index into hex: "é" in UTF-8, the bytes C3 A9, becomes "%C3%A9".
    for (const unsigned char c : raw) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            segment += char(c);
        } else {
            segment += '%';
            // The upper four bits come first, then the lower: a slash, 0x2F, gives 2 and 15, so
            // "%2F", and cannot start a new path segment.
            segment += hex[c >> 4];
            segment += hex[c & 0xF];
        }
    }
    return segment;
}

}  // namespace

// Whatever is not liked becomes -1, so neutral must not come here; makeRequest answers it with a
// DELETE that has no body.
std::string AppleRatingGateway::body(TrackAffinity affinity) {
    json::Json attributes = json::Json::object();
    attributes["value"] = affinity == TrackAffinity::liked ? 1 : -1;
    json::Json value = json::Json::object();
    value["type"] = "rating";
    value["attributes"] = attributes;
    return json::dump(value);
}

platform::MusicDataRequest AppleRatingGateway::makeRequest(const RatingMutation& mutation) const {
    if (!RatingMutation::isValidSongID(mutation.songID)) throw URLError(URLError::Case::badURL);
    const std::string collection = mutation.songID.origin == ResourceOrigin::library ? "library-songs" : "songs";
    // The id's origin picks the collection: the library id "i.abc" goes to
    // "/v1/me/ratings/library-songs/i.abc", and an id of another origin goes under "songs".
    const auto url = client_.apiRoot().resolve(std::string(ratingsPath) + "/" + collection + "/" +
                                               pathSegment(mutation.songID.rawValue));
    if (!url) throw URLError(URLError::Case::badURL);
    platform::MusicDataRequest request(*url);
    request.timeout = platform::MusicDataRequest::defaultTimeout;
    // The answer is not read; a small bound keeps a strange one from costing anything.
    request.maximumBytes = 64 * 1024;
    if (mutation.affinity == TrackAffinity::neutral) {
        request.method = "DELETE";
    } else {
        request.method = "PUT";
        request.setJSONBody(body(mutation.affinity));
    }
    return request;
}

// Cancellation, authorization and the id are checked before the first suspension, so a mutation
// that fails one of them throws without anything being sent. The mutation is taken by value
// because the coroutine keeps its own copy.
async::Task<void> AppleRatingGateway::send(RatingMutation mutation) {
    async::checkCancellation();
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw CatalogError(CatalogError::Case::authorizationRequired);
    }
    auto request = makeRequest(mutation);
    const auto answer = co_await client_.response(std::move(request));
    if (answer.status < 200 || answer.status > 299) {
        throw MusicDataRequestError(answer.status, 0, "", std::nullopt);
    }
}

}  // namespace lorvane
