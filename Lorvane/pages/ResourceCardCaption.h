// A card's caption laid out once, to be drawn on every paint without wrapping or shaping again: the
// title and subtitle in at most two lines each, the last one elided, and an album's release line.
#pragma once

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QRect>
#include <QStaticText>

#include <optional>
#include <vector>

#include "Lorvane/pages/ResourceCardLayout.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class ResourceCardCaption {
public:
    // The caption of `resource` on a card of `layout`, in its fonts and at its width.
    static ResourceCardCaption of(const MusicResource& resource, const QLocale& locale,
                                  const ResourceCardLayout& layout);

    // Draws the caption with its top at `origin`.
    void paint(QPainter& painter, QPoint origin) const;
    // From the first line's top to the last line's bottom.
    int height() const { return height_; }
    // Whether this is still the caption of `resource`: a card's list can change in place.
    bool describes(const MusicResource& resource) const;
    // The release line's note when `point`, in the caption's own coordinates, is over that line.
    std::optional<QString> toolTipAt(QPoint point) const;
    static QString releaseDateToolTip();

private:
    struct Line {
        QStaticText text;
        QFont font;
        QColor color;
        int top = 0;
    };
    std::vector<Line> lines_;
    std::string title_;
    std::string subtitle_;
    std::optional<Date> releaseDate_;
    std::optional<QRect> releaseLine_;
    int height_ = 0;
};

}  // namespace lorvane
