// The background work that runs every job in the caller's turn.
#include "LorvaneAsync/BackgroundWork.h"

namespace lorvane::async {

Task<void> InPlaceWork::run(std::function<void()> job) {
    job();
    co_return;
}

}  // namespace lorvane::async
