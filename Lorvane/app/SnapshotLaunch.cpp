// Running a snapshot render as the program's whole run.
#include "Lorvane/app/SnapshotLaunch.h"

#include <QApplication>
#include <QTextStream>

#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/app/SampleApplication.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/Error.h"
#include "Platform/QtLogSink.h"

namespace lorvane {

namespace {

// Rethrows the stored exception to get its type back: an Error gives its description, another
// standard exception its what(), and anything else a fixed text, so run() has a line to print for
// whatever was thrown.
std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.description();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "the snapshot failed";
    }
}

}  // namespace

// clocks_ holds references into the object systemClocks_ owns, so systemClocks_ has to be
// declared, and thereby initialized, before it.
SnapshotLaunch::SnapshotLaunch(SnapshotRequest request, QObject* parent)
    : QObject(parent),
      request_(std::move(request)),
      systemClocks_(std::make_unique<SystemClocks>()),
      clocks_{systemClocks_->executor, systemClocks_->clock, systemClocks_->wallClock} {
    useStandardEnds();
}

// The caller owns these clocks and must keep them alive as long as this object, which stores
// references to them.
SnapshotLaunch::SnapshotLaunch(SnapshotRequest request, SampleApplication::Clocks clocks, QObject* parent)
    : QObject(parent), request_(std::move(request)), clocks_(clocks) {
    useStandardEnds();
}

// Both constructors set these defaults, and run() reports and ends through the two callables
// without naming stderr or the application.
void SnapshotLaunch::useStandardEnds() {
    printError = [](const std::string& line) {
        QTextStream(stderr) << "Lorvane: " << QString::fromStdString(line) << '\n';
    };
    endRun = [](int code) { QCoreApplication::exit(code); };
}

// The coroutine works through a raw pointer to this object, so it is cancelled first. The preview
// then goes while the clocks and the other members still exist.
SnapshotLaunch::~SnapshotLaunch() {
    render_.cancel();
    preview_.reset();
}

void SnapshotLaunch::start() {
    // The passive window closing is no reason to quit; the run ends the loop itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // Keeping the task in render_ is what lets the destructor cancel a render still under way.
    render_ = async::spawn(clocks_.executor, run(this));
}

async::Task<void> SnapshotLaunch::run(SnapshotLaunch* launch) {
    std::exception_ptr failure;
    try {
        // Nothing is built until the renderer calls this. The scene is copied because request_
        // stays in use, and launch must still be alive at the call.
        auto makeApplication = [launch] {
            const std::string identifier(ContainerBootstrap::releaseBundleIdentifier);
            return std::make_unique<SampleApplication>(
                launch->request_.scene,
                launch->clocks_,
                std::make_shared<platform::QtLogSink>(identifier));
        };
        // Stored in the object, not in a local, so a preview outlives this coroutine, which
        // returns while its window is still open.
        launch->preview_ = co_await SnapshotRenderer::render(launch->request_, std::move(makeApplication));
    } catch (...) {
        failure = std::current_exception();
    }
    // Three outcomes: a failure prints one line and ends with 1, a render that hands back no
    // preview ends with 0, and a preview skips finish(), leaving the last window's closing to end
    // the loop.
    if (failure) {
        launch->printError(describe(failure));
        launch->finish(1);
    } else if (!launch->preview_) {
        launch->finish(0);
    } else {
        // The preview runs the ordinary main loop until its window closes.
        QApplication::setQuitOnLastWindowClosed(true);
    }
}

void SnapshotLaunch::finish(int code) { endRun(code); }

}  // namespace lorvane
