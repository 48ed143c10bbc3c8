// Where the parts of one sidebar row stand, computed from the row's rectangle and the list's type
// metrics: the surface, the artwork or play control, the text lines, the count, the actions button
// and the switch. The painters draw with it and the list hit-tests with it, so a click lands on
// what was drawn.
#pragma once

#include <QFont>
#include <QLocale>
#include <QRectF>
#include <QString>

#include "Lorvane/sidebar/SidebarItem.h"

namespace lorvane {

// The fonts of the sidebar's rows and the factor their point sizes grow by: the sizes are given at
// the default type size, and a larger one grows the rows, their artwork and buttons with the text.
struct SidebarRowMetrics {
    QFont body;
    QFont callout;
    QFont calloutMedium;
    QFont heading;
    double bodyHeight = 0;
    double calloutHeight = 0;
    double calloutMediumHeight = 0;
    double scale = 1;
    // Counts are written in the list's locale, with its digit grouping.
    QLocale locale;

    static SidebarRowMetrics standard(double typeScale = 1.0, const QLocale& locale = QLocale());
    double points(double value) const { return value * scale; }
    // At the accessibility sizes a row puts its texts under its artwork and buttons rather than
    // beside them: a sidebar is too narrow to hold both side by side.
    bool stacks() const;
    QString count(std::int64_t value) const { return locale.toString(qlonglong(value)); }
};

struct SidebarRowLayout {
    enum class Part { none, row, play, more, toggle, button };

    static constexpr double trailingMargin = 24;
    static constexpr double inset = 8;
    static constexpr double artworkSize = 32;
    static constexpr double buttonSize = 32;
    static constexpr double spacing = 8;
    static constexpr double lineSpacing = 4;
    static constexpr double playlistRowHeight = 48;
    static constexpr double trackRowHeight = 56;
    static constexpr double trackRowWithNoteHeight = 80;
    // A group heading's line and the space under it before its rows.
    static constexpr double headingLineHeight = 24;
    static constexpr double headingSpacing = 8;

    QRectF surface;  // the row's own area: the highlight, and where clicks count
    QRectF artwork;  // the play control of a song row, the artwork of a playlist row
    QRectF text;     // the text column
    QRectF count;    // where a playlist row's count stands, at its trailing edge
    bool stacked = false;
    QRectF title;    // a song row's lines: title, credit and note
    QRectF credit;
    QRectF note;
    QRectF more;     // a song row's "…"
    QRectF toggle;   // the footer's "Keep going with a station" switch
    QRectF button;   // "Load more"
    QRectF rail;     // the dotted rail above the footer's symbol

    static SidebarRowLayout compute(const SidebarItem& item, const QRectF& rect, const SidebarRowMetrics& metrics,
                                    bool showsRail);
    Part partAt(const SidebarItem& item, const QPointF& point) const;

    // The height of an item at `width`: headings, notes and footers wrap their texts.
    static double height(const SidebarItem& item, double width, const SidebarRowMetrics& metrics,
                         const QString& footerTitle, const QString& footerSubtitle, bool showsRail);
    // A group heading's title column: the title's own width, at most what its count leaves; a
    // wrapped title is as wide as its widest line.
    static double headingTitleWidth(const SidebarItem& item, double width, const SidebarRowMetrics& metrics);
    static double headingTitleHeight(const SidebarItem& item, double width, const SidebarRowMetrics& metrics);
};

}  // namespace lorvane
