// The geometry of the sidebar's rows.
#include "Lorvane/sidebar/SidebarRowLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

using Kind = SidebarItem::Kind;

double wrappedHeight(const QFont& font, const QString& text, double width) {
    if (text.isEmpty()) return 0;
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 100000), Qt::TextWordWrap, text).height();
}

// The footer's and the station tail's text column: beside the symbol, before the switch.
double footerTextWidth(double width) {
    return width - 2 * SidebarRowLayout::inset - 2 * (SidebarRowLayout::buttonSize + SidebarRowLayout::spacing);
}

}  // namespace

QFont SidebarRowLayout::bodyFont() { return tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal); }
QFont SidebarRowLayout::calloutFont(QFont::Weight weight) {
    return tamsel::textStyleFont(tamsel::TextStyle::callout, weight);
}
QFont SidebarRowLayout::headingFont() { return tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium); }

double SidebarRowLayout::height(const SidebarItem& item, double width, const QString& footerTitle,
                                const QString& footerSubtitle, bool showsRail) {
    const double content = width - trailingMargin;
    switch (item.kind) {
    case Kind::groupHeading: return 32;
    case Kind::note: return std::ceil(wrappedHeight(calloutFont(), item.text, content)) + 2 * item.verticalPadding;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: return playlistRowHeight;
    case Kind::moveToEnd: return std::ceil(QFontMetricsF(calloutFont()).height()) + 16;
    case Kind::loadMore: return buttonSize + 16;
    case Kind::dayHeader: return std::ceil(QFontMetricsF(calloutFont(QFont::Medium)).height()) + 16 + 8;
    case Kind::track: return item.metadata.isEmpty() ? trackRowHeight : trackRowWithNoteHeight;
    case Kind::stationHeader: return artworkSize + 8 + 8;
    case Kind::footer:
    case Kind::stationTail: {
        const double textWidth = footerTextWidth(content);
        double text = wrappedHeight(bodyFont(), footerTitle, textWidth);
        if (!footerSubtitle.isEmpty()) text += 4 + wrappedHeight(calloutFont(), footerSubtitle, textWidth);
        return std::ceil(std::max(buttonSize, text) + 2 * inset + (showsRail ? 24 : 0));
    }
    }
    return 0;
}

SidebarRowLayout SidebarRowLayout::compute(const SidebarItem& item, const QRectF& rect, bool showsRail) {
    SidebarRowLayout layout;
    QRectF area = rect.adjusted(0, 0, -trailingMargin, 0);
    layout.surface = area;
    const QRectF content = area.adjusted(inset, inset, -inset, -inset);
    switch (item.kind) {
    case Kind::localPlaylist:
    case Kind::importedPlaylist:
        layout.artwork = QRectF(content.left(), content.center().y() - artworkSize / 2, artworkSize, artworkSize);
        layout.text = QRectF(layout.artwork.right() + spacing, content.top(),
                             content.right() - layout.artwork.right() - spacing, content.height());
        break;
    case Kind::track:
        layout.artwork = QRectF(content.left(), content.top(), artworkSize, artworkSize);
        layout.more = QRectF(content.right() - buttonSize, content.center().y() - buttonSize / 2, buttonSize, buttonSize);
        layout.text = QRectF(layout.artwork.right() + spacing, content.top(),
                             layout.more.left() - 16 - layout.artwork.right() - spacing, content.height());
        break;
    case Kind::stationHeader:
        layout.artwork = QRectF(area.left() + inset, area.top(), artworkSize, artworkSize);
        layout.text = QRectF(layout.artwork.right() + spacing, area.top(),
                             area.right() - inset - layout.artwork.right() - spacing, artworkSize);
        break;
    case Kind::footer:
    case Kind::stationTail: {
        double top = content.top();
        if (showsRail) {
            layout.rail = QRectF(content.left(), top, artworkSize, 24);
            top += 24;
        }
        const QRectF row(content.left(), top, content.width(), content.bottom() - top);
        layout.artwork = QRectF(row.left(), row.center().y() - artworkSize / 2, artworkSize, artworkSize);
        if (item.kind == Kind::footer) {
            layout.toggle = QRectF(row.right() - buttonSize, row.center().y() - buttonSize / 2, buttonSize, buttonSize);
        }
        const double right = item.kind == Kind::footer ? layout.toggle.left() - spacing : row.right();
        layout.text = QRectF(layout.artwork.right() + spacing, row.top(), right - layout.artwork.right() - spacing,
                             row.height());
        break;
    }
    case Kind::loadMore:
        layout.button = QRectF(area.left(), area.top() + 8, area.width(), buttonSize);
        break;
    default:
        layout.text = area;
        break;
    }
    return layout;
}

SidebarRowLayout::Part SidebarRowLayout::partAt(const SidebarItem& item, const QPointF& point) const {
    switch (item.kind) {
    case Kind::track:
        if (artwork.contains(point)) return Part::play;
        if (more.contains(point)) return Part::more;
        return surface.contains(point) ? Part::row : Part::none;
    case Kind::footer: return toggle.contains(point) ? Part::toggle : Part::none;
    case Kind::loadMore: return button.contains(point) ? Part::button : Part::none;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: return surface.contains(point) ? Part::row : Part::none;
    default: return Part::none;
    }
}

}  // namespace lorvane
