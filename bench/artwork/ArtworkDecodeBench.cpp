// Decoding 500 JPEG covers of 1200 × 1200 into 240 px thumbnails: through the artwork pipeline
// (worker threads) against QImageReader alone on one thread, on the same bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "Lorvane/artwork/ArtworkPipeline.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsyncQt/QtExecutor.h"

namespace {

// Both benchmarks do this much work per pass and multiply by it for SetItemsProcessed, so their
// items per second read alike as covers per second.
constexpr int coverCount = 500;

// Encoded once, on the first call, by the function-local static; later calls hand out a reference
// to the same string.
const std::string& jpegCover() {
    static const std::string bytes = [] {
        QImage image(1200, 1200, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1200, 1200);
        gradient.setColorAt(0, QColor(220, 60, 40));
        gradient.setColorAt(1, QColor(30, 80, 200));
        painter.fillRect(image.rect(), gradient);
        // The modulo keeps the centres inside the image while scattering them: i = 13 gives x =
        // 1261 % 1200 = 61 and y = 793, with radii 53 and 43.
        for (int i = 0; i < 60; ++i) painter.drawEllipse(QPoint((i * 97) % 1200, (i * 61) % 1200), 40 + i, 30 + i);
        // The painter has to let go of the image before it is encoded.
        painter.end();
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return data.toStdString();
    }();
    return bytes;
}

// Every address answers with the same cover, from memory.
class MemorySource final : public lorvane::platform::ArtworkSource {
public:
    lorvane::async::Task<std::optional<std::string>> fetch(lorvane::URL) override { co_return jpegCover(); }
    lorvane::ArtworkCacheUsage responseCacheUsage() const override { return {}; }
    void clearResponses() override {}
};

void QImageReaderOnOneThread(benchmark::State& state) {
    const QByteArray data = QByteArray::fromStdString(jpegCover());
    for (auto _ : state) {
        for (int i = 0; i < coverCount; ++i) {
            QBuffer buffer;
            buffer.setData(data);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            reader.setAutoTransform(true);
            // Has to be set before read(), which then delivers the thumbnail itself; 1200 to 240
            // is a factor of 5 on both sides, so the square shape is kept.
            reader.setScaledSize(QSize(240, 240));
            benchmark::DoNotOptimize(reader.read());
        }
    }
    state.SetItemsProcessed(state.iterations() * coverCount);
}
// Wall time, because the pipeline's work on other threads would be missing from the main thread's
// CPU time; both benchmarks use it to stay comparable.
BENCHMARK(QImageReaderOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThroughThePipeline(benchmark::State& state) {
    lorvane::async::QtExecutor executor;
    MemorySource source;
    lorvane::ArtworkTrust trust;
    std::vector<lorvane::URL> urls;
    for (int i = 0; i < coverCount; ++i) {
        urls.push_back(*lorvane::URL::make("https://is1.mzstatic.com/bench/" + std::to_string(i) + "/1200x1200bb.jpg"));
    }
    for (auto _ : state) {
        // A new pipeline per pass, so nothing the object held from the previous pass can answer
        // for a decode.
        lorvane::ArtworkPipeline pipeline(executor, source, trust);
        int finished = 0;
        for (const auto& url : urls) {
            // The tasks hold references to pipeline and finished, so the loop below must see all
            // 500 end before the pass leaves this scope. The counter is a plain int and relies on
            // the tasks resuming on this thread.
            lorvane::async::spawn(executor, [&pipeline, &finished, url]() -> lorvane::async::Task<void> {
                auto image = co_await pipeline.image(url, 240);
                benchmark::DoNotOptimize(image);
                ++finished;
            });
        }
        while (finished < coverCount) {
            // Blocks until an event arrives instead of spinning, then the count is checked again.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    state.SetItemsProcessed(state.iterations() * coverCount);
}
BENCHMARK(ThroughThePipeline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
