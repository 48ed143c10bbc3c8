// A snapshot run of the program: when the launch options hold a snapshot request, the program
// renders the scene it names instead of starting normally, without opening the user's container
// and without an update checker. The main loop ends with 0 once the file is written (with
// "--preview-window", once the preview window closes), or 1 with the error on stderr.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QStringList>

#include "Lorvane/app/SampleApplication.h"
#include "Lorvane/snapshot/SnapshotRenderer.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneAsyncQt/SystemContinuousClock.h"
#include "Platform/SystemWallClock.h"

namespace lorvane {

class SnapshotLaunch final : public QObject {
    Q_OBJECT
public:
    // On the main loop's executor and the system's clocks.
    explicit SnapshotLaunch(SnapshotRequest request, QObject* parent = nullptr);
    // On the given executor and clocks, which outlive the launch.
    SnapshotLaunch(SnapshotRequest request, SampleApplication::Clocks clocks, QObject* parent = nullptr);
    ~SnapshotLaunch() override;

    // Queues the render on the main loop; it ends the loop itself.
    void start();

    // The preview window while one shows ("--preview-window"): the main loop then runs on until
    // the user closes it.
    QWidget* previewWindow() const { return preview_ ? preview_->window.get() : nullptr; }

    // Where the error of a failed run goes; stderr unless replaced.
    std::function<void(const std::string&)> printError;
    // How the run ends the main loop with its exit code; the application's exit unless replaced.
    std::function<void(int)> endRun;

private:
    static async::Task<void> run(SnapshotLaunch* launch);
    void useStandardEnds();
    void finish(int code);

    struct SystemClocks {
        async::QtExecutor executor;
        async::SystemContinuousClock clock;
        platform::SystemWallClock wallClock;
    };

    SnapshotRequest request_;
    std::unique_ptr<SystemClocks> systemClocks_;
    SampleApplication::Clocks clocks_;
    std::optional<SnapshotRenderer::Preview> preview_;
    async::TaskHandle<void> render_;
};

}  // namespace lorvane
