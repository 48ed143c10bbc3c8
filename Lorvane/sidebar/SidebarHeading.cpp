// Painting of the sidebar heading.
#include "Lorvane/sidebar/SidebarHeading.h"
#include "Lorvane/views/SessionStyles.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>

#include "Lorvane/sidebar/SidebarRowLayout.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"

namespace lorvane {

namespace {


}  // namespace

SidebarHeading::SidebarHeading(Level level, QWidget* parent) : QWidget(parent), level_(level) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(32);
}

void SidebarHeading::setContent(const QString& title, std::int64_t count, bool isEndless) {
    if (title_ == title && count_ == count && endless_ == isEndless) return;
    title_ = title;
    count_ = count;
    endless_ = isEndless;
    setAccessibleName(endless_ ? title_ + QLatin1Char(' ') + tr("Endless") : title_ + QLatin1Char(' ') + countText());
    update();
}

QString SidebarHeading::countText() const { return endless_ ? QString() : locale().toString(qlonglong(count_)); }

QSize SidebarHeading::sizeHint() const { return {200, 32}; }

void SidebarHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont =
        level_ == Level::section ? SidebarRowLayout::headingFont() : SidebarRowLayout::calloutFont(QFont::Medium);
    const QFont countFont = SidebarRowLayout::calloutFont();
    const QFontMetricsF metrics(titleFont);
    const QString count = countText();
    const double countWidth = endless_ ? 16 : tamsel::TabularDigits::width(countFont, count);
    const double available = std::max(0.0, width() - countWidth - 8);
    const QString shown = metrics.elidedText(title_, Qt::ElideRight, available);
    const double titleWidth = metrics.horizontalAdvance(shown);
    // The count sits on the title's baseline.
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setFont(titleFont);
    painter.setPen(level_ == Level::section ? QColor(SessionColors::brightText) : QColor(SessionColors::mutedText));
    painter.drawText(QPointF(0, baseline), shown);
    const double x = titleWidth + 8;
    const QFontMetricsF countMetrics(countFont);
    if (endless_) {
        tamsel::SymbolPainter::paint(painter, QRectF(x, baseline - countMetrics.ascent(), 16, countMetrics.ascent()),
                                     QStringLiteral("infinity"), QColor(SessionColors::mutedText), tamsel::PaintCache::of(this));
        return;
    }
    painter.setFont(countFont);
    painter.setPen(QColor(SessionColors::mutedText));
    const double top = baseline - countMetrics.ascent();
    tamsel::TabularDigits::draw(painter, QRectF(x, top, countWidth + 1, countMetrics.height()).toRect(), count);
}

}  // namespace lorvane
