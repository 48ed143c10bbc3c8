// Painting of the sidebar heading.
#include "Lorvane/views/TextScale.h"
#include "Lorvane/sidebar/SidebarHeading.h"
#include "Lorvane/views/SessionStyles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Lorvane/sidebar/SidebarRowLayout.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"

namespace lorvane {

namespace {

// Lays out and paints a title with its count right behind it, or with an infinity symbol when the
// content is endless. setContent stores the values and asks for a repaint only if one of them
// changed. Sizing and painting both fetch fonts and distances afresh from metrics(), so no layout
// is kept that a change of type size could leave stale. A font change only has to renew the
// minimum height and tell the parent layout.
constexpr double leastHeight = 32;

}  // namespace

SidebarHeading::SidebarHeading(Level level, QWidget* parent) : QWidget(parent), level_(level) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(int(leastHeight));
}

SidebarRowMetrics SidebarHeading::metrics() const {
    return SidebarRowMetrics::standard(TextScale::of(*this), locale());
}

void SidebarHeading::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The constructor sets only the least height, so larger type has to raise it here. The
        // vertical policy is Fixed, which makes the layout follow the size hint once
        // updateGeometry announces it.
        setMinimumHeight(sizeHint().height());
        updateGeometry();
    }
}

void SidebarHeading::setContent(const QString& title, std::int64_t count, bool isEndless) {
    if (title_ == title && count_ == count && endless_ == isEndless) return;
    title_ = title;
    count_ = count;
    endless_ = isEndless;
    // countText reads count_ and endless_, so this must follow the assignments above. In an
    // English locale a count of 1234 is announced as the title and "1,234".
    setAccessibleName(endless_ ? title_ + QLatin1Char(' ') + tr("Endless") : title_ + QLatin1Char(' ') + countText());
    update();
}

QString SidebarHeading::countText() const { return endless_ ? QString() : locale().toString(qlonglong(count_)); }

QSize SidebarHeading::sizeHint() const {
    const SidebarRowMetrics metrics = this->metrics();
    const QFont& title = level_ == Level::section ? metrics.heading : metrics.calloutMedium;
    // The taller of the title's and the count's line decides; a text height of 35.2 gives a hint
    // of 36, one of 20 gives 32.
    const double text = std::max(QFontMetricsF(title).height(), metrics.calloutHeight);
    // The least height holds at every type size; a larger text needs no empty band around it, and
    // in a sidebar under two rows of large tabs the filter and the list need the room.
    return {200, int(std::ceil(std::max(leastHeight, text)))};
}

double SidebarHeading::naturalWidth(const QString& title, int countDigits) const {
    const SidebarRowMetrics metrics = this->metrics();
    const QFont& font = level_ == Level::section ? metrics.heading : metrics.calloutMedium;
    // Tabular digits share one width, so a row of zeros stands for any digits of that number.
    const double count = tamsel::TabularDigits::width(metrics.callout, QString(countDigits, QLatin1Char('0')));
    return QFontMetricsF(font).horizontalAdvance(title) + metrics.points(8) + count;
}

void SidebarHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SidebarRowMetrics rowMetrics = this->metrics();
    const QFont titleFont = level_ == Level::section ? rowMetrics.heading : rowMetrics.calloutMedium;
    const QFont countFont = rowMetrics.callout;
    const QFontMetricsF metrics(titleFont);
    const QString count = countText();
    const double symbol = rowMetrics.points(16);
    const double gap = rowMetrics.points(8);
    const double countWidth = endless_ ? symbol : tamsel::TabularDigits::width(countFont, count);
    // The count is reserved first and the title gets the rest: at width 200 with a count of 30 and
    // a gap of 8, 162 remain. The max keeps a very narrow widget from giving a negative width.
    const double available = std::max(0.0, width() - countWidth - gap);
    const QString shown = metrics.elidedText(title_, Qt::ElideRight, available);
    const double titleWidth = metrics.horizontalAdvance(shown);
    // The count sits on the title's baseline.
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(titleFont);
    painter.setPen(level_ == Level::section ? QColor(SessionColors::brightText) : QColor(SessionColors::mutedText));
    // The baseline centres the line: height 32, ascent 12 and descent 4 put it at 20, so the text
    // spans 8 to 24.
    painter.drawText(QPointF(0, baseline), shown);
    // Measured from the elided title, so the count follows the visible text instead of sitting at
    // the right edge.
    const double x = titleWidth + gap;
    const QFontMetricsF countMetrics(countFont);
    if (endless_) {
        tamsel::SymbolPainter::paint(painter, QRectF(x, baseline - countMetrics.ascent(), symbol, countMetrics.ascent()),
                                     QStringLiteral("infinity"), QColor(SessionColors::mutedText), tamsel::PaintCache::of(this));
        return;
    }
    painter.setFont(countFont);
    painter.setPen(QColor(SessionColors::mutedText));
    const double top = baseline - countMetrics.ascent();
    // The extra unit of width leaves room for the rounding in toRect.
    tamsel::TabularDigits::draw(painter, QRectF(x, top, countWidth + 1, countMetrics.height()).toRect(), count);
}

}  // namespace lorvane
