// The way back from a worker thread to the main loop.
#include "LorvaneAsyncQt/OffMain.h"

#include <QCoreApplication>

#include "LorvaneAsyncQt/QueuedCall.h"

namespace lorvane::async::detail {

void postToMainThread(std::function<void()> job) {
    // None once the application object is going: a quit while a job ran (the store still being
    // read) has nobody left to resume, and Qt waits for the job before the process ends.
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr) {
        postQueuedCall(application, std::move(job));
    }
}

}  // namespace lorvane::async::detail
