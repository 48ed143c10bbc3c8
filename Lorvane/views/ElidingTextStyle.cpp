// One-line texts shortened to the width they are drawn in.
#include "Lorvane/views/ElidingTextStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace lorvane {

QString ElidingTextStyle::shownText(const QString& text, int flags, const QFontMetrics& metrics, int width) {
    if ((flags & Qt::TextWordWrap) != 0 || text.contains(QLatin1Char('\n'))) return text;
    // Measured as drawn: with a mnemonic flag "&&" is the one "&" it shows.
    const int measured = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs);
    if (metrics.size(measured | Qt::TextSingleLine, text).width() <= width) return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(0, width), measured);
}

void ElidingTextStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                    bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled,
                              shownText(text, flags, painter->fontMetrics(), rect.width()), textRole);
}

}  // namespace lorvane
