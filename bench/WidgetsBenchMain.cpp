// The entry of the benchmarks that build widgets: an application off screen before the
// benchmark library takes its arguments.
#include <benchmark/benchmark.h>

#include <QApplication>

#ifdef LORVANE_BENCH_PROGRAM_LOOK
#include "Lorvane/app/AppLaunch.h"
#endif

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#ifdef LORVANE_BENCH_PROGRAM_LOOK
    // The program's own style (its thin scroll bars among it) and font: a page is measured as its
    // users see it, not in Qt's default look with its other scroll bars and font.
    lorvane::AppLaunch::configure(application);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
