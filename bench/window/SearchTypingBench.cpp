// A character typed into the catalog search field to the field's repaint, in the real main window
// over the sample models, against one frame at 60 Hz (16.7 ms). One press is timed from the key
// event through the turn's queued refreshes and tasks to the field painted again; the same with the
// whole window painted again is reported beside it as an upper bound.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../SampleWindow.h"
#include "../Timing.h"
#include "Lorvane/window/CatalogSearchField.h"

namespace lorvane {
namespace {

using bench::median;
using bench::seconds;

using namespace std::chrono_literals;

constexpr double frameMilliseconds = 1000.0 / 60.0;

// The sample application's main window at the snapshot size, with the search field focused.
struct Window : bench::SampleWindow {
    CatalogSearchField* field = nullptr;

    Window() {
        field = window->findChild<CatalogSearchField*>();
        field->focusField();
        settle();
        paint(*window);
    }
    void press(QChar character) {
        const int key = character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A') : Qt::Key_Space;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&field->edit(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&field->edit(), &up);
    }
    void clear() {
        field->edit().clear();
        settle();
    }
};

const QString typed = QStringLiteral("fennel radio");

void BM_TypedCharacterToFieldRepaint(benchmark::State& state) {
    Window window;
    if (window.field == nullptr) {
        state.SkipWithError("the main window has no catalog search field");
        return;
    }
    std::vector<double> field, whole;
    // Types the text a press at a time, timing each press to the given widget's repaint.
    const auto typeRepainting = [&](QWidget& painted, std::vector<double>& times) {
        for (const QChar character : typed) {
            times.push_back(seconds([&] {
                window.press(character);
                window.turn();
                Window::paint(painted);
            }));
            window.settle();
        }
    };
    for (auto _ : state) {
        typeRepainting(*window.field, field);
        if (window.field->edit().text() != typed) state.SkipWithError("the key presses did not reach the field");
        window.clear();
        typeRepainting(*window.window, whole);
        window.clear();
    }
    if (window.field->edit().text().size() != 0) state.SkipWithError("the field kept text between rounds");
    state.counters["field_ms"] = median(field) * 1e3;
    state.counters["field_worst_ms"] = *std::max_element(field.begin(), field.end()) * 1e3;
    state.counters["window_ms"] = median(whole) * 1e3;
    state.counters["frame_ms"] = frameMilliseconds;
    state.counters["field_of_frame"] = median(field) * 1e3 / frameMilliseconds;
}
BENCHMARK(BM_TypedCharacterToFieldRepaint)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
