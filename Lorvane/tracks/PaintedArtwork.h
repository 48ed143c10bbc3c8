// PaintedArtwork: the covers of a view that paints its own rows or cards, kept by address, scale
// and the native broker's revision; a cover that arrives repaints the view. Bounded, because only
// what is on screen asks.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <map>
#include <optional>

#include "Lorvane/tracks/ArtworkLoader.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

class PaintedArtwork {
public:
    // `repainted` is the widget a cover's arrival repaints (a scroll area's viewport); it owns this.
    PaintedArtwork(ArtworkLoader* loader, QWidget& repainted, std::size_t limit);
    PaintedArtwork(const PaintedArtwork&) = delete;
    PaintedArtwork& operator=(const PaintedArtwork&) = delete;

    // The cover at `points` wide, or none while it loads or when there is none.
    const QImage* picture(const std::optional<URL>& url, int points);
    // Forgets every cover, for another list; answers still on their way are dropped.
    void clear() { pictures_.clear(); }

private:
    ArtworkLoader* loader_;
    QPointer<QWidget> repainted_;
    std::size_t limit_;
    std::map<QString, std::optional<QImage>> pictures_;
};

}  // namespace lorvane
