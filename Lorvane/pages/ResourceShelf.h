// A titled row of resource cards that scrolls sideways: a page's short list of resources (similar
// artists, what was played recently), with "%lld loaded results" when a count is given.
#pragma once

#include <QScrollArea>

#include <optional>
#include <vector>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/views/SessionContentSection.h"

namespace lorvane {

class ResourceCard;

struct ResourceShelf {
    // The row alone: a sideways scroll area of cards, 16 points apart, which a screen reader reads
    // by the shelf's title.
    static QWidget* row(const QString& title, const std::vector<MusicResource>& resources,
                        ResourceCardActions& actions, ArtworkLoader* artwork, bool showsScrollBar,
                        QWidget* parent = nullptr);
    // Adds the cards of `resources` past those the row already shows (a section that read its
    // next page) and scrolls the row so that the first of them stands at its leading edge, as far
    // as the row goes: what was read shows at once. Returns that first new card, if any.
    static QWidget* extend(QWidget* row, const std::vector<MusicResource>& resources, ResourceCardActions& actions,
                           ArtworkLoader* artwork);
    // Shows `resources` in the row's cards, in place: its cards take the resources in order, the
    // cards past them go and cards are added for the rest. A card that goes with the keys leaves
    // them on the card before it. Returns the cards added.
    static std::vector<ResourceCard*> fill(QWidget* row, const std::vector<MusicResource>& resources,
                                           ResourceCardActions& actions, ArtworkLoader* artwork);
    // The shelf's detail: how many results it has read.
    static QString loadedText(std::int64_t count, const QLocale& locale);
    static SessionContentSection* make(const QString& title, const std::vector<MusicResource>& resources,
                                       std::optional<std::int64_t> loadedCount, ResourceCardActions& actions,
                                       ArtworkLoader* artwork, QWidget* parent = nullptr);
};

}  // namespace lorvane
