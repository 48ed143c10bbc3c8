// postQueuedCall and startOnPool: hand a job to the thread of a context object, or to a thread
// pool, from any thread, in a way that ThreadSanitizer can follow.
#pragma once

#include <functional>

class QObject;
class QThreadPool;

namespace lorvane::async {

// Runs job on context's thread from its event loop; dropped, unrun, when context goes first.
// Everything the calling thread wrote before this call is seen by the job.
void postQueuedCall(QObject* context, std::function<void()> job);

// Runs job on one of pool's threads. Everything the calling thread wrote before this call, the
// job's own captures included, is seen by the job and by the thread that destroys it.
void startOnPool(QThreadPool* pool, std::function<void()> job);

}  // namespace lorvane::async
