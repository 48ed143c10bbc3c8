// The import's stage list and arrival list.
#include "Lorvane/pages/ImportProgressLists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/Labels.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// At the default text size; they grow with the row's type.
constexpr double indicatorWidth = 24;
constexpr double lineHeight = 32;

// Layout margins and heights take whole pixels, so scaled metrics are rounded to the nearest: 24
// points at a scale of 1.3 are 31.2 and become 31. The painting code multiplies by the scale
// directly and keeps the fraction.
int scaled(double points, double scale) { return int(std::lround(points * scale)); }

}  // namespace

// The title takes all spare width (stretch 1), which pushes the count to the right edge. Both
// labels must exist before the first applyMetrics(), which measures the title's font and sets a
// minimum height on each. The font callback runs the same method, so later type changes go through
// one path.
ImportStepRow::ImportStepRow(LibraryImportStage stage, QWidget* parent) : tamsel::KitWidget(parent), stage_(stage) {
    row_ = new QHBoxLayout(this);
    title_ = PageText::label(ImportTexts::stageTitle(stage), tamsel::TextStyle::body, QFont::Normal,
                             SessionColors::brightText, this, true);
    row_->addWidget(title_, 1, Qt::AlignTop);
    count_ = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText, this);
    row_->addWidget(count_, 0, Qt::AlignTop);
    applyMetrics();
    FontFollower::follow(this, [this] { applyMetrics(); });
}

// The title is the yardstick because setRun() never replaces its font, while it sets the count's
// font anew on each call, using this very scale.
double ImportStepRow::scale() const {
    return TextScale::of(title_->font(), tamsel::textStyleFont(tamsel::TextStyle::body));
}

// The left margin keeps the labels clear of the indicator, which is painted and not a child
// widget. The bottom margin of 16 exists only while there is progress: at scale 1 a row 32 high
// grows to 48, and paintEvent() puts the bar from y 36 to 44 in that strip.
void ImportStepRow::applyMetrics() {
    const double s = scale();
    row_->setContentsMargins(scaled(indicatorWidth, s), 0, 0, 0);
    row_->setSpacing(scaled(8, s));
    title_->setMinimumHeight(scaled(lineHeight, s));
    count_->setMinimumHeight(scaled(lineHeight, s));
    setContentsMargins(0, 0, 0, progress_ ? scaled(16, s) : 0);
}

// Takes this row's own stage out of the run and derives everything else from it: colours, count,
// progress, accessible texts and motion. The status is stored first because updateTurning() and
// paintEvent() read it.
void ImportStepRow::setRun(const LibraryImportRun& run) {
    status_ = run.stageStatus(stage_);
    const bool waiting = status_ == LibraryImportStageStatus::waiting;
    tamsel::setLabelColor(title_, QColor(waiting ? SessionColors::mutedText : SessionColors::brightText));
    // The count's font follows the title's type size: a run's update after the text grew must not
    // set it back to the default size.
    const double scale = this->scale();
    if (waiting) {
        count_->setFont(tamsel::textStyleFont(tamsel::TextStyle::callout, scale));
        count_->setText(lorvane::tr("Waiting"));
        tamsel::setLabelColor(count_, QColor(SessionColors::mutedText));
    } else {
        count_->setFont(tamsel::textStyleFont(tamsel::TextStyle::body, scale));
        count_->setText(ImportTexts::countText(run, stage_).value_or(QString()));
        tamsel::setLabelColor(count_, QColor(SessionColors::brightText));
    }
    // Cleared on each update, so the bar goes away once the stage is done or the total is missing.
    progress_.reset();
    // The total must be at least 1, which also rules out a division by zero. 50 of 200 gives 0.25,
    // and a count that overtakes its total, such as 210 of 200, is held at 1.0 so the fill never
    // leaves its track.
    if (stage_ == LibraryImportStage::identifyingArtists && status_ == LibraryImportStageStatus::running &&
        run.identifyingTotal && *run.identifyingTotal >= 1) {
        progress_ = std::min(double(run.count(stage_)) / double(*run.identifyingTotal), 1.0);
    }
    // Must follow the progress above, since the bottom margin depends on whether there is a bar.
    applyMetrics();
    setAccessibleName(ImportTexts::stageTitle(stage_));
    setAccessibleDescription(ImportTexts::accessibilityValue(run, stage_));
    updateTurning();
    update();
}

// Reduced motion is part of the environment, so a running arc may have to stop or start here
// without any new run arriving.
void ImportStepRow::environmentChanged() {
    applyMetrics();
    updateTurning();
}

void ImportStepRow::showEvent(QShowEvent* event) {
    tamsel::KitWidget::showEvent(event);
    updateTurning();
}

// Stops the clock outright, so a hidden row asks for no frames; showEvent() starts it again if the
// stage is still running.
void ImportStepRow::hideEvent(QHideEvent* event) {
    tamsel::KitWidget::hideEvent(event);
    motion_.setRunning(false);
}

// The arc turns only for a running stage, on a visible row, with motion not reduced. Whatever
// changes one of these three has to call this again.
void ImportStepRow::updateTurning() {
    motion_.setRunning(status_ == LibraryImportStageStatus::running && !environment().reduceMotion && isVisible());
}

void ImportStepRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = SessionTheme::paletteOf(this).color();
    const double s = scale();
    // The line down to the next stage, under the indicator's centre.
    if (stage_ != LibraryImportStage::playlists) {
        // The line is 2 wide from x 11, so it is centred on 12, the middle of the 24-wide
        // indicator column. It starts at y 24, where the ring's outer edge ends (centre 16, radius
        // 7, half a pen 1). Its height reaches 4 past the row's bottom, where the widget's edge
        // clips it, so it leaves no gap above the next row.
        painter.fillRect(QRectF(11 * s, 24 * s, 2 * s, height() - 24 * s + 4 * s),
                         status_ == LibraryImportStageStatus::done ? accent : QColor(SessionColors::separatorGrey));
    }
    const QRectF cell(0, 0, indicatorWidth * s, lineHeight * s);
    switch (status_) {
        case LibraryImportStageStatus::done: {
            const double side = 14 * s;
            tamsel::SymbolPainter::paint(painter,
                                         QRectF(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side),
                                         QStringLiteral("checkmark"), accent, nullptr);
            break;
        }
        case LibraryImportStageStatus::running: {
            const QRectF ring(cell.center().x() - 7 * s, cell.center().y() - 7 * s, 14 * s, 14 * s);
            painter.setPen(QPen(QColor(SessionColors::glyphGrey), 2 * s, Qt::SolidLine, Qt::FlatCap));
            painter.drawEllipse(ring);
            // Only the fraction of the second counts: 3.25 seconds give a turn of 0.25.
            const double turn = std::fmod(motion_.seconds(), 1.0);
            painter.setPen(QPen(accent, 2 * s, Qt::SolidLine, Qt::RoundCap));
            // 30 % of the circle, turning once a second.
            painter.drawArc(ring, int(-turn * 360 * 16), int(-0.3 * 360 * 16));
            break;
        }
        case LibraryImportStageStatus::waiting: {
            painter.setPen(QPen(QColor(SessionColors::glyphGrey), 1.5 * s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            // A 14.5 ring with a 1.5 pen measures 16 across outside, the same as the running
            // ring's 14 with a pen of 2, so the indicator keeps its size when the stage starts.
            painter.drawEllipse(QRectF(cell.center().x() - 7.25 * s, cell.center().y() - 7.25 * s, 14.5 * s, 14.5 * s));
            break;
        }
    }
    if (progress_) {
        const QRectF bar(indicatorWidth * s, height() - 12 * s, width() - indicatorWidth * s, 8 * s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(SessionColors::separatorGrey));
        painter.drawRoundedRect(bar, 4 * s, 4 * s);
        painter.setBrush(accent);
        // The fill is painted over the full track with the same corner radius; at 0.25 a track 200
        // wide is filled for 50.
        painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * *progress_, bar.height()), 4 * s, 4 * s);
    }
}

ImportStepList::ImportStepList(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (LibraryImportStage stage : {LibraryImportStage::songs, LibraryImportStage::identifyingArtists,
                                     LibraryImportStage::albums, LibraryImportStage::artists,
                                     LibraryImportStage::playlists}) {
        // The stage's enum value is the index here and in row(), so the five values must stay
        // within 0 to 4. The order on screen comes from the list in the loop, not from the values.
        rows_[std::size_t(stage)] = new ImportStepRow(stage, this);
        column->addWidget(rows_[std::size_t(stage)]);
    }
}

void ImportStepList::setRun(const LibraryImportRun& run) {
    for (ImportStepRow* row : rows_) row->setRun(run);
}

ImportArrivalList::ImportArrivalList(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(4);
    auto* heading = PageText::label(lorvane::tr("Arriving now"), tamsel::TextStyle::callout, QFont::Normal,
                                    SessionColors::mutedText, this);
    column_->addWidget(heading);
    column_->addSpacing(4);
    // The list says nothing to assistive technologies: the stage list carries the progress.
    setAccessibleName({});
}

// Equal arrivals return at once. Otherwise the number of labels is matched to the arrivals first,
// and then each label gets its text by position.
void ImportArrivalList::setArrivals(const std::vector<LibraryImportRunArrival>& arrivals) {
    if (arrivals == shown_) return;
    shown_ = arrivals;
    // The rows stay and take the new names: a row made while the list shows appears only on a
    // later turn, and an import sends arrivals faster than that, so the list would stand empty.
    while (rows_.size() > arrivals.size()) {
        // Deleting a label also takes it out of the layout. Rows leave from the back only, so the
        // bright first row keeps its place and no row needs a new colour.
        delete rows_.back();
        rows_.pop_back();
    }
    while (rows_.size() < arrivals.size()) {
        // The newest arrival, first, is bright; the rows under it are muted.
        auto* row = PageText::label({}, tamsel::TextStyle::callout, QFont::Normal,
                                    rows_.empty() ? SessionColors::brightText : SessionColors::mutedText, this);
        row->setMinimumHeight(24);
        row->setIndent(24);
        row->setMinimumWidth(0);
        // The ignored width lets a long name be cut off instead of widening the list.
        row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column_->addWidget(row);
        if (isVisible()) row->show();
        rows_.push_back(row);
    }
    for (std::size_t i = 0; i < arrivals.size(); ++i) rows_[i]->setText(QString::fromStdString(arrivals[i].label));
}

}  // namespace lorvane
