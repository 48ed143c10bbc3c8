// The shared vocabulary of Apple Music failures: a failure's cause for a page's notice, whether it
// is an ordinary failure or Apple Music refusing, and the Apple Music detail of a log line.
#pragma once

#include <exception>
#include <string>

#include "LorvaneCore/access/AccessFailureCause.h"

namespace lorvane {

// Connection errors by their code, token failures by their problem, the catalog's errors, and
// web API refusals; anything else is `other`.
AccessFailureCause pageLoadCause(const std::exception& error);

// False when Apple Music refused or failed the request itself: a developer or user token that
// could not be had, an unreadable answer, or a retryable HTTP status. True for every other error.
bool isOrdinaryFailure(const std::exception& error);

// " musicKitCase=...", " unreadableAnswer=true", " status=..." (with " apiCode=... title=..."
// for a web API refusal), or empty.
std::string accessFailureDetail(const std::exception& error);

}  // namespace lorvane
