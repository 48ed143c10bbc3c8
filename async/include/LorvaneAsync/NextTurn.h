// nextTurn: a long stretch of main-thread work gives way, so what was queued meanwhile (a repaint,
// a key press) runs before the task goes on.
#pragma once

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Task.h"

namespace lorvane::async {

// Goes on in a later job of the task's executor, after the jobs already queued.
inline Task<void> nextTurn() {
    return withContinuation([](Continuation<void> continuation) { continuation.resume(); });
}

}  // namespace lorvane::async
