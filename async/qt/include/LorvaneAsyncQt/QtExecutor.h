// The program's executor: jobs are queued calls on the Qt main loop, never run inside post().
#pragma once

#include <memory>

#include <QObject>

#include "LorvaneAsync/Executor.h"

namespace lorvane::async {

class QtExecutor final : public Executor {
public:
    // Created on the main thread once the QCoreApplication exists; it must outlive every task.
    QtExecutor();
    ~QtExecutor() override;

protected:
    // Safe from any thread: it only posts an event to the main thread.
    void enqueue(Job job) override;

private:
    // Queued calls target this object; destroying it drops those not yet run.
    std::unique_ptr<QObject> context_;
};

}  // namespace lorvane::async
