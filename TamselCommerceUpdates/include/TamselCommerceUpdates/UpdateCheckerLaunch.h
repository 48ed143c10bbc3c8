// Whether this launch gets an update checker: a snapshot run (any argument beginning
// "--snapshot-") has none, so it never checks and never shows an offer.
#pragma once

#include <span>
#include <string>

namespace tamsel {

bool launchWantsUpdateChecker(std::span<const std::string> launchArguments);

}  // namespace tamsel
