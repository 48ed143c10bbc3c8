// The way back from a worker thread to the main loop.
#include "LorvaneAsyncQt/OffMain.h"

#include <QCoreApplication>

#include "LorvaneAsyncQt/QueuedCall.h"

namespace lorvane::async::detail {

void postToMainThread(std::function<void()> job) {
    QCoreApplication* application = QCoreApplication::instance();
    Q_ASSERT_X(application != nullptr, "offMain", "needs a QCoreApplication");
    if (application != nullptr) {
        postQueuedCall(application, std::move(job));
    }
}

}  // namespace lorvane::async::detail
