// Queued calls and pool jobs across threads. Qt hands the call over under locks of its own, which a
// Qt built without ThreadSanitizer keeps out of its sight; in such a build the hand-over is told to
// it here.
#include "LorvaneAsyncQt/QueuedCall.h"

#include <memory>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include "LorvaneAsync/HandOver.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace lorvane::async {

namespace {

// The job in transit: what the sending thread wrote before it was made is seen by whichever
// thread runs or drops it.
class Carried {
public:
    explicit Carried(std::function<void()> job) : job_(std::move(job)) { sendHandOver(this); }
    ~Carried() { arrive(); }
    Carried(const Carried&) = delete;
    Carried& operator=(const Carried&) = delete;

    void run() {
        arrive();
        job_();
    }

private:
    void arrive() { receiveHandOver(this); }

    std::function<void()> job_;
};

// While Qt builds and queues the call: its own memory, handed over under its own locks.
class QtsOwnHandover {
public:
    QtsOwnHandover() {
#if defined(__SANITIZE_THREAD__)
        __tsan_ignore_thread_begin();
#endif
    }
    ~QtsOwnHandover() {
#if defined(__SANITIZE_THREAD__)
        __tsan_ignore_thread_end();
#endif
    }
    QtsOwnHandover(const QtsOwnHandover&) = delete;
    QtsOwnHandover& operator=(const QtsOwnHandover&) = delete;
};

}  // namespace

void postQueuedCall(QObject* context, std::function<void()> job) {
    auto carried = std::make_unique<Carried>(std::move(job));
    const QtsOwnHandover handover;
    QMetaObject::invokeMethod(context, [carried = std::move(carried)] { carried->run(); }, Qt::QueuedConnection);
}

void startOnPool(QThreadPool* pool, std::function<void()> job) {
    // The job is whole before it is marked as sent; Qt's runnable around it is Qt's own memory.
    auto carried = std::make_shared<Carried>(std::move(job));
    const QtsOwnHandover handover;
    pool->start([carried = std::move(carried)] { carried->run(); });
}

}  // namespace lorvane::async
