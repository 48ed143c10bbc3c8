// Where the parts of one sidebar row stand, computed from the row's rectangle: the surface, the
// artwork or play control, the text column, the count, the actions button and the switch. The
// painter draws with it and the list hit-tests with it, so a click lands on what was drawn.
#pragma once

#include <QFont>
#include <QRectF>

#include "Lorvane/sidebar/SidebarItem.h"

namespace lorvane {

struct SidebarRowLayout {
    enum class Part { none, row, play, more, toggle, button };

    static constexpr double trailingMargin = 24;
    static constexpr double inset = 8;
    static constexpr double artworkSize = 32;
    static constexpr double buttonSize = 32;
    static constexpr double spacing = 8;
    static constexpr double playlistRowHeight = 48;
    static constexpr double trackRowHeight = 56;
    static constexpr double trackRowWithNoteHeight = 80;

    QRectF surface;  // the row's own area: the highlight, and where clicks count
    QRectF artwork;  // the play control of a song row, the artwork of a playlist row
    QRectF text;     // the text column
    QRectF more;     // a song row's "…"
    QRectF toggle;   // the footer's "Keep going with a station" switch
    QRectF button;   // "Load more"
    QRectF rail;     // the dotted rail above the footer's symbol

    static SidebarRowLayout compute(const SidebarItem& item, const QRectF& rect, bool showsRail);
    Part partAt(const SidebarItem& item, const QPointF& point) const;

    // The height of an item at `width`: notes and footers wrap their texts.
    static double height(const SidebarItem& item, double width, const QString& footerTitle,
                         const QString& footerSubtitle, bool showsRail);

    static QFont bodyFont();
    static QFont calloutFont(QFont::Weight weight = QFont::Normal);
    static QFont headingFont();
};

}  // namespace lorvane
