// postQueuedCall: queues a job on the thread of a context object, from any thread, in a way that
// ThreadSanitizer can follow.
#pragma once

#include <functional>

class QObject;

namespace lorvane::async {

// Runs job on context's thread from its event loop; dropped, unrun, when context goes first.
// Everything the calling thread wrote before this call is seen by the job.
void postQueuedCall(QObject* context, std::function<void()> job);

}  // namespace lorvane::async
