// ArtworkLeftOut: whether a failed cover lookup was left out only because Apple Music traffic was
// held or refused for now, so the page that lacks the cover is kept briefly and asked again.
#pragma once

#include <exception>

namespace lorvane::ArtworkLeftOut {

// True for AppleTraffic::Holding, an unreadable answer, and a refusal with a retryable status
// (429, 500, 502, 503, 504); false for a decoding error and every other failure.
bool isForWait(const std::exception_ptr& error);

}  // namespace lorvane::ArtworkLeftOut
