// The clock the pages' busy glyphs turn on and the executor their turns run on: the main loop's
// in the program, manual ones in tests, so a turn is a step of that clock and never a timer of its own.
#pragma once

namespace lorvane::async {
class ContinuousClock;
class Executor;
}  // namespace lorvane::async

namespace lorvane {

struct PageClock {
    async::ContinuousClock& clock;
    async::Executor& executor;
};

}  // namespace lorvane
