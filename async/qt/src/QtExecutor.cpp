// Jobs as queued calls on a context object living on the main thread.
#include "LorvaneAsyncQt/QtExecutor.h"

#include <QMetaObject>

namespace lorvane::async {

QtExecutor::QtExecutor() : context_(std::make_unique<QObject>()) {}

QtExecutor::~QtExecutor() {
    shutdown();
    context_.reset();
}

void QtExecutor::enqueue(Job job) {
    auto run = [this, job = std::move(job)] {
        try {
            job();
        } catch (...) {
            reportUnhandled(std::current_exception());
        }
    };
    QMetaObject::invokeMethod(context_.get(), std::move(run), Qt::QueuedConnection);
}

}  // namespace lorvane::async
