// The painters of the sidebar's rows, one per kind of row, each drawing from the row's layout and
// the plain values it shows: headings, notes and the end zone, "Load more", day headers, playlist
// rows, song rows, the station header and the continuation footer. The list gathers the values.
#pragma once

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <optional>

#include "Lorvane/sidebar/ContinuationFooterState.h"
#include "Lorvane/sidebar/SidebarRowLayout.h"
#include "Lorvane/views/SessionAccentPalette.h"

namespace tamsel {
class PaintCache;
}

namespace lorvane {

// What every row painter draws with: the list's type metrics, the symbol cache and the accent of
// the window's background.
struct SidebarPaintContext {
    const SidebarRowMetrics& metrics;
    tamsel::PaintCache* symbols = nullptr;
    SessionAccentPalette accent;
};

// The rounded highlight of a selectable row and the ring of the row that holds the keyboard, the
// one the song lists draw.
struct SidebarRowSurfacePainter {
    static void paint(QPainter& painter, const SidebarPaintContext& context, const QRectF& rect, bool selected,
                      bool hovered, bool focused);
};

// The texts between rows: group headings with their counts, muted notes, the end drop zone and the
// history's day headers.
struct SidebarTextRowPainter {
    static void paintHeading(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                             const SidebarItem& item);
    static void paintNote(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                          const SidebarItem& item);
    static void paintMoveToEnd(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                               const SidebarItem& item);
    static void paintDayHeader(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                               const SidebarItem& item);
};

struct SidebarLoadMorePainter {
    static void paint(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                      const QString& text, bool hovered, bool focused = false);
};

struct SidebarPlaylistRowPainter {
    struct Row {
        QString title;
        const QImage* artwork = nullptr;
        std::optional<std::size_t> count;  // local playlists only
        bool selected = false;
        bool hovered = false;
        bool focused = false;
    };
    static void paint(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                      const Row& row);
    // The title as shown: at most two lines, the second cut with an ellipsis.
    static QString shownTitle(const QString& title, const QFont& font, double width);
};

struct SidebarSongRowPainter {
    struct Row {
        QString title;
        QString artist;
        QString note;  // the end of a rest
        const QImage* artwork = nullptr;
        bool selected = false;
        bool hovered = false;
        bool focused = false;
        SidebarRowLayout::Part hoveredPart = SidebarRowLayout::Part::none;
    };
    static void paint(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                      const Row& row);
};

struct SidebarStationHeaderPainter {
    static void paint(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                      const QString& title, const QString& subtitle, const QImage* artwork);
};

// The continuation footer under the queue, and the station tail under the station's songs: the
// dotted rail, the infinity symbol, the texts and, on the footer, the switch.
struct SidebarFooterPainter {
    static void paint(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                      const ContinuationFooterState& footer, bool hasToggle, bool toggleHovered);
};

// Where a drop would land: a ring around a playlist that takes music, a line above the row a
// playlist moves before, and a line with a dot at its leading end above the row queued music goes
// before.
struct SidebarDropMarkPainter {
    enum class Mark { ring, line, insertion };
    static void paint(QPainter& painter, const SidebarPaintContext& context, const SidebarRowLayout& layout,
                      const QRectF& rect, Mark mark);
};

}  // namespace lorvane
