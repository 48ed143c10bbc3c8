// Painting and motion of the import art.
#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/views/SessionStyles.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// Paints the import art and decides when it moves. Changes of state, visibility and environment
// lead to updateMotion, which starts or stops the one clock that both the bars and the record
// read. Each paint first lays the ground, whose rounded clip stays in force for all that follows,
// then the bars; the large art adds the record and, for some states, a badge. Nothing about the
// motion is stored between paints: each frame is worked out from the clock's seconds.
constexpr double breathSeconds = 1.7;
constexpr double breathDelay = 0.07;
constexpr double turnSeconds = 24;

// Ease in and out, 0 → 1.
double eased(double t) { return 0.5 - 0.5 * std::cos(std::numbers::pi * t); }

}  // namespace

ImportArtView::ImportArtView(ImportArtState state, QWidget* parent) : tamsel::KitWidget(parent), state_(state) {
    setAccessibleName({});
    setFocusPolicy(Qt::NoFocus);
}

QColor ImportArtView::tone(ImportArtState state, const QColor& accent) {
    switch (state) {
        case ImportArtState::stopped:
        case ImportArtState::failed:
        case ImportArtState::empty: return QColor(SessionColors::glyphGrey);
        default: return accent;
    }
}

double ImportArtView::barHeight(int index) {
    const double i = index;
    // Two sine waves of different pace make the outline uneven without chance, so a bar has the
    // same height at each paint. Bar 0 has both sines at 0 and gets 18 + 26 + 11 = 55.
    return 18 + 52 * (0.5 + 0.5 * std::sin(0.55 * i)) + 22 * (0.5 + 0.5 * std::sin(1.7 * i));
}

double ImportArtView::barOpacity(int index, int count) {
    // Falls in a straight line from 1: of 34 bars, bar 17 gets 1 - 0.75 * 0.5 = 0.625. The floor
    // of 0.25 is met only at an index equal to the count or beyond.
    return std::max(1 - 0.75 * double(index) / double(count), 0.25);
}

void ImportArtView::setState(ImportArtState state) {
    // Setting the same state again neither touches the clock nor repaints.
    if (state_ == state) return;
    state_ = state;
    updateMotion();
    update();
}

void ImportArtView::environmentChanged() { updateMotion(); }

void ImportArtView::showEvent(QShowEvent* event) {
    tamsel::KitWidget::showEvent(event);
    updateMotion();
}

void ImportArtView::hideEvent(QHideEvent* event) {
    tamsel::KitWidget::hideEvent(event);
    // Stopped outright, so no clock runs for a view that is out of sight.
    motion_.setRunning(false);
}

void ImportArtView::updateMotion() {
    // All three conditions are needed, so any caller may run this after a change to just one of
    // them.
    motion_.setRunning(state_ == ImportArtState::running && !environment().reduceMotion && isVisible());
}

void ImportArtView::paintGround(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    // The clip cuts the record where it passes the right edge, and rounds off whatever reaches the
    // corners.
    painter.setClipPath(shape);
    QColor back = accent();
    back.setAlphaF(0.1f);
    painter.fillPath(shape, back);
}

double ImportArtView::motionTime() const { return motion_.seconds(); }

QColor ImportArtView::accent() const { return SessionTheme::paletteOf(this).color(); }

void ImportArtView::paintBars(QPainter& painter, const QRectF& area, int count, double scale, bool fades) const {
    const QColor color = tone(state_, accent());
    const bool moving = motion_.isRunning();
    const double time = motionTime();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        double vertical = 1.0;
        if (moving) {
            // Starts at 55 % and breathes to full height and back, each bar a little after the last.
            const double local = std::max(0.0, time - breathDelay * i) / breathSeconds;
            // Two breaths' lengths make a cycle, up and then down, 3.4 s in all. The maximum with
            // 0 above holds a bar at its start until its turn: bar 10 waits 0.7 s.
            const double phase = std::fmod(local, 2.0);
            const double up = phase <= 1.0 ? phase : 2.0 - phase;
            // For bar 0 at 2.55 s the phase is 1.5, so up is 0.5, eased gives 0.5 and the bar
            // stands at 0.775 of its height.
            vertical = 0.55 + 0.45 * eased(up);
        }
        const double height = scale * barHeight(i) * vertical;
        QColor fill = color;
        if (fades) fill.setAlphaF(float(barOpacity(i, count)));
        painter.setBrush(fill);
        // A step of 8 is a bar of 4 and a gap of 4. Height grows both ways from the middle of the
        // area.
        const QRectF bar(area.left() + i * 8.0, area.center().y() - height / 2, 4, height);
        painter.drawRoundedRect(bar, 2, 2);
    }
}

ImportMiniHero::ImportMiniHero(ImportArtState state, QSize size, QWidget* parent) : ImportArtView(state, parent) {
    setFixedSize(size);
}

void ImportMiniHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGround(painter);
    const int count = barCount();
    // There is one gap fewer than bars: 9 bars take 36 + 32 = 68, which leaves 10 on either side
    // of a tile 88 wide.
    const double span = count * 4.0 + (count - 1) * 4.0;
    // Heights scale with the tile against the large art's 112, then by 0.8 to leave room above and
    // below: at 56 high the scale is 0.4, and a bar of 92 would be 36.8.
    paintBars(painter, QRectF((width() - span) / 2, 0, span, height()), count, height() / 112.0 * 0.8, false);
}

ImportHero::ImportHero(ImportArtState state, QWidget* parent) : ImportArtView(state, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize ImportHero::sizeHint() const {
    // Compact at large text sizes.
    return {320, environment().typeScale >= 1.5 ? 80 : 112};
}

void ImportHero::environmentChanged() {
    ImportArtView::environmentChanged();
    // The height is fixed, so a new text scale that crosses 1.5 takes effect only when it is set
    // again.
    setFixedHeight(sizeHint().height());
}

void ImportHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGround(painter);
    paintBars(painter, QRectF(16, 0, width() - 16, height()), 34, 1.0, true);

    // The record, against the right edge and partly beyond it, turning once every 24 s.
    const QPointF centre(width() - 78 + 32, height() / 2.0);
    // The move and turn hold for the record alone; the badge further down is placed in the
    // widget's own coordinates.
    painter.save();
    painter.translate(centre);
    // The remainder keeps the angle within one turn: 6 s is a quarter, 90 degrees. Standing still,
    // the time is 0 and the mark points up.
    painter.rotate(360.0 * std::fmod(motionTime() / turnSeconds, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(23, 24, 27));
    painter.drawEllipse(QPointF(), 78, 78);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(48, 50, 56), 1));
    // Half a unit less than the disc, so the outline's 1 wide pen stays inside its edge.
    painter.drawEllipse(QPointF(), 77.5, 77.5);
    painter.setPen(QPen(QColor(10, 10, 12), 1));
    for (double radius : {66.0, 58.0, 50.0, 42.0}) painter.drawEllipse(QPointF(), radius - 0.5, radius - 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone(state(), accent()));
    painter.drawEllipse(QPointF(), 20, 20);
    // A mark on the label, so the turn can be seen.
    painter.setBrush(QColor(10, 10, 12, 90));
    // The mark spans 10.5 to 15.5 from the centre, between the hole's radius of 4 and the label's
    // 20.
    painter.drawEllipse(QPointF(0, -13), 2.5, 2.5);
    painter.setBrush(QColor(10, 10, 12));
    painter.drawEllipse(QPointF(), 4, 4);
    painter.restore();

    QString symbol;
    QColor glyph;
    // Only these three states have a badge; for the others the symbol stays empty and the block
    // below is skipped.
    switch (state()) {
        case ImportArtState::stopped: symbol = QStringLiteral("pause.fill"), glyph = QColor(SessionColors::glyphGrey); break;
        case ImportArtState::failed: symbol = QStringLiteral("exclamationmark"), glyph = QColor(255, 122, 122); break;
        case ImportArtState::finished: symbol = QStringLiteral("checkmark"), glyph = accent(); break;
        default: break;
    }
    if (!symbol.isEmpty()) {
        const QRectF frame(width() - 12 - 32, height() - 12 - 32, 32, 32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(18, 19, 21));
        painter.drawEllipse(frame);
        // The glyph at the body text's size, centred in its frame.
        const double side = QFontMetricsF(tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Bold)).height() * 0.8;
        const QRectF glyphRect(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        tamsel::SymbolPainter::paint(painter, glyphRect, symbol, glyph, nullptr);
    }
}

}  // namespace lorvane
