// A snapshot run of the program: when any launch argument begins "--snapshot-", the program renders
// the scene the arguments name instead of starting normally, without opening the user's container
// and without an update checker. The main loop ends with 0 once the file is written (with
// "--preview-window", once the preview window closes), or 1 with the error on stderr.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QStringList>

#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
#include "Platform/SystemWallClock.h"

namespace lorvane {

class SnapshotLaunch final : public QObject {
    Q_OBJECT
public:
    static bool isSnapshotRun(const QStringList& arguments);

    explicit SnapshotLaunch(QStringList arguments, QObject* parent = nullptr);
    ~SnapshotLaunch() override;

    // Queues the render on the main loop; it ends the loop itself.
    void start();

    // Where the error of a failed run goes; stderr unless replaced.
    std::function<void(const std::string&)> printError;

private:
    static async::Task<void> run(SnapshotLaunch* launch);
    void finish(int code);

    std::vector<std::string> arguments_;
    async::QtExecutor executor_;
    async::SystemContinuousClock clock_;
    platform::SystemWallClock wallClock_;
    std::optional<SnapshotRenderer::Preview> preview_;
    async::TaskHandle<void> render_;
};

}  // namespace lorvane
