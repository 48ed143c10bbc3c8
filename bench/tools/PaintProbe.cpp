// Watches a rectangle of the X screen until text is painted in it, for timing the program from
// outside: `bench_paintprobe X Y WIDTH HEIGHT [SECONDS]` prints "watching" once it reads the screen;
// from the SIGUSR1 it is sent on (the click that opens the page), it prints the wall-clock second
// (as `date +%s.%N` gives it) at which the rectangle first shows bright text.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// What the rectangle shows before the page is asked for (home's own text) does not count.
volatile std::sig_atomic_t judging = 0;

void startJudging(int) { judging = 1; }

// Bright text on the window's dark pages: the share of pixels above 60% grey, as the probe
// script measured it with its screenshots before.
double brightShare(const QImage& image) {
    if (image.isNull() || image.width() == 0 || image.height() == 0) return 0;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    long bright = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) bright += line[x] > 153 ? 1 : 0;
    }
    return static_cast<double>(bright) / (static_cast<double>(grey.width()) * grey.height());
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: bench_paintprobe X Y WIDTH HEIGHT [SECONDS]\n");
        return 2;
    }
    const int x = arguments[1].toInt(), y = arguments[2].toInt();
    const int width = arguments[3].toInt(), height = arguments[4].toInt();
    const double seconds = arguments.size() > 5 ? arguments[5].toDouble() : 60;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "bench_paintprobe: no screen\n");
        return 2;
    }
    std::signal(SIGUSR1, startJudging);
    std::printf("watching\n");
    std::fflush(stdout);
    const double deadline = wallSeconds() + seconds;
    QTimer poll;
    // Each grab costs a millisecond or so of this process and the X server: every 20 ms takes a
    // few percent of a core from the program measured, and times it to 20 ms.
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const double now = wallSeconds();
        if (judging && brightShare(screen->grabWindow(0, x, y, width, height).toImage()) > 0.02) {
            std::printf("%.3f\n", now);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        } else if (now > deadline) {
            std::printf("never\n");
            std::fflush(stdout);
            QCoreApplication::exit(1);
        }
    });
    poll.start();
    return QGuiApplication::exec();
}
