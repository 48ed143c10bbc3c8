// The pacing of library page reads: each page waits its turn on the shared traffic as background
// work, and a refused page holds all background traffic and is tried again, at most three times.
#pragma once

#include <functional>
#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/access/AppleTraffic.h"

namespace lorvane {

struct LibraryPagePacer {
    // The bytes of one page's answer.
    using PageRead = std::function<async::Task<std::string>()>;

    explicit LibraryPagePacer(AppleTraffic& gate) : gate(&gate) {}

    // Shared, not owned: it outlives every read paced through it.
    AppleTraffic* gate;

    // Runs read once, unpaced, inside an interactive scope. Otherwise waits for the turn, runs
    // read and on success clears both throttle counters. A 429 or an unreadable answer holds the
    // traffic by the throttle's escalating wait (15 s, 30 s, 60 s, or the Retry-After up to
    // 60 s); a 500, 502, 503 or 504 pauses it 2 s, 4 s, 8 s (or the Retry-After up to 60 s);
    // each hold is logged and the page is tried again. The fourth refusal counts one more
    // exhausted page and is thrown; any other failure is thrown at once.
    async::Task<std::string> pace(PageRead read) const;
};

}  // namespace lorvane
