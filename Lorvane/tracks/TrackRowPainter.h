// Paints one song row from its layout and state: the selection surface, number, artwork play
// button with its hover overlay, title, credits, resting line, duration, the three feedback
// buttons and "…". Used by the song list's delegate; widgets that show one row use it too.
#pragma once

#include <QImage>
#include <QPainter>

#include "Lorvane/tracks/TrackRowLayout.h"
#include "Lorvane/tracks/TrackRowState.h"
#include "Lorvane/views/SessionAccentPalette.h"
#include "Lorvane/views/SessionStyles.h"

namespace tamsel {
class PaintCache;
}

namespace lorvane {

struct TrackRowPainter {
    struct Pointer {
        bool rowHovered = false;
        TrackRowLayout::Part hovered = TrackRowLayout::Part::none;
        TrackRowLayout::Part pressed = TrackRowLayout::Part::none;
        bool drawsSelectionSurface = true;
        bool focused = false;
    };

    static void paint(QPainter& painter, tamsel::PaintCache* symbols, const TrackRowLayout& layout,
                      const TrackRowState& state, const TrackRowMetrics& metrics, const Pointer& pointer,
                      const SessionAccentPalette& accent, const QImage* artwork);

    // A feedback or quiet icon button: the symbol centred in its area over the quiet fill.
    static void paintIconButton(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& area,
                                const QString& symbol, const QColor& color, double symbolSize, bool hovered,
                                bool pressed, bool enabled = true);
    static QColor inactiveIconColor() { return QColor(SessionColors::inactiveIconGrey); }
};

}  // namespace lorvane
