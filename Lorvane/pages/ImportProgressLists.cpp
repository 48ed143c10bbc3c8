// The import's stage list and arrival list.
#include "Lorvane/pages/ImportProgressLists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/Labels.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

constexpr int indicatorWidth = 24;
constexpr int lineHeight = 32;

}  // namespace

ImportStepRow::ImportStepRow(LibraryImportStage stage, QWidget* parent) : tamsel::KitWidget(parent), stage_(stage) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(indicatorWidth, 0, 0, 0);
    row->setSpacing(8);
    title_ = PageText::label(ImportTexts::stageTitle(stage), tamsel::TextStyle::body, QFont::Normal,
                             SessionColors::brightText, this, true);
    title_->setMinimumHeight(lineHeight);
    row->addWidget(title_, 1, Qt::AlignTop);
    count_ = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText, this);
    count_->setMinimumHeight(lineHeight);
    row->addWidget(count_, 0, Qt::AlignTop);
}

void ImportStepRow::setRun(const LibraryImportRun& run) {
    status_ = run.stageStatus(stage_);
    const bool waiting = status_ == LibraryImportStageStatus::waiting;
    tamsel::setLabelColor(title_, QColor(waiting ? SessionColors::mutedText : SessionColors::brightText));
    // The count's font follows the title's type size: a run's update after the text grew must not
    // set it back to the default size.
    const double scale = TextScale::of(title_->font(), tamsel::textStyleFont(tamsel::TextStyle::body));
    if (waiting) {
        count_->setFont(tamsel::textStyleFont(tamsel::TextStyle::callout, scale));
        count_->setText(lorvane::tr("Waiting"));
        tamsel::setLabelColor(count_, QColor(SessionColors::mutedText));
    } else {
        count_->setFont(tamsel::textStyleFont(tamsel::TextStyle::body, scale));
        count_->setText(ImportTexts::countText(run, stage_).value_or(QString()));
        tamsel::setLabelColor(count_, QColor(SessionColors::brightText));
    }
    progress_.reset();
    if (stage_ == LibraryImportStage::identifyingArtists && status_ == LibraryImportStageStatus::running &&
        run.identifyingTotal && *run.identifyingTotal >= 1) {
        progress_ = std::min(double(run.count(stage_)) / double(*run.identifyingTotal), 1.0);
    }
    setContentsMargins(0, 0, 0, progress_ ? 16 : 0);
    setAccessibleName(ImportTexts::stageTitle(stage_));
    setAccessibleDescription(ImportTexts::accessibilityValue(run, stage_));
    updateTurning();
    update();
}

void ImportStepRow::environmentChanged() { updateTurning(); }

void ImportStepRow::showEvent(QShowEvent* event) {
    tamsel::KitWidget::showEvent(event);
    updateTurning();
}

void ImportStepRow::hideEvent(QHideEvent* event) {
    tamsel::KitWidget::hideEvent(event);
    motion_.setRunning(false);
}

void ImportStepRow::updateTurning() {
    motion_.setRunning(status_ == LibraryImportStageStatus::running && !environment().reduceMotion && isVisible());
}

void ImportStepRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = SessionTheme::paletteOf(this).color();
    // The line down to the next stage, under the indicator's centre.
    if (stage_ != LibraryImportStage::playlists) {
        painter.fillRect(QRectF(11, 24, 2, height() - 24 + 4),
                         status_ == LibraryImportStageStatus::done ? accent : QColor(SessionColors::separatorGrey));
    }
    const QRectF cell(0, 0, indicatorWidth, lineHeight);
    switch (status_) {
        case LibraryImportStageStatus::done: {
            const double side = 14;
            tamsel::SymbolPainter::paint(painter,
                                         QRectF(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side),
                                         QStringLiteral("checkmark"), accent, nullptr);
            break;
        }
        case LibraryImportStageStatus::running: {
            const QRectF ring(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
            painter.setPen(QPen(QColor(SessionColors::glyphGrey), 2, Qt::SolidLine, Qt::FlatCap));
            painter.drawEllipse(ring);
            const double turn = std::fmod(motion_.seconds(), 1.0);
            painter.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
            // 30 % of the circle, turning once a second.
            painter.drawArc(ring, int(-turn * 360 * 16), int(-0.3 * 360 * 16));
            break;
        }
        case LibraryImportStageStatus::waiting: {
            painter.setPen(QPen(QColor(SessionColors::glyphGrey), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(cell.center().x() - 7.25, cell.center().y() - 7.25, 14.5, 14.5));
            break;
        }
    }
    if (progress_) {
        const QRectF bar(indicatorWidth, height() - 12, width() - indicatorWidth, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(SessionColors::separatorGrey));
        painter.drawRoundedRect(bar, 4, 4);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * *progress_, 8), 4, 4);
    }
}

ImportStepList::ImportStepList(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (LibraryImportStage stage : {LibraryImportStage::songs, LibraryImportStage::identifyingArtists,
                                     LibraryImportStage::albums, LibraryImportStage::artists,
                                     LibraryImportStage::playlists}) {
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

void ImportArrivalList::setArrivals(const std::vector<LibraryImportRunArrival>& arrivals) {
    if (arrivals == shown_) return;
    shown_ = arrivals;
    for (QLabel* row : rows_) delete row;
    rows_.clear();
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        auto* row = PageText::label(QString::fromStdString(arrivals[i].label), tamsel::TextStyle::callout, QFont::Normal,
                                    i == 0 ? SessionColors::brightText : SessionColors::mutedText, this);
        row->setMinimumHeight(24);
        row->setIndent(24);
        row->setMinimumWidth(0);
        row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        rows_.push_back(row);
        column_->addWidget(row);
    }
}

}  // namespace lorvane
