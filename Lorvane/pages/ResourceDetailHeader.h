// The header of a resource page: the artwork, the kind label, the title, the album's artist links
// (another kind's subtitle), the facts line and genres from the catalog detail, and for a song or
// station the page's actions.
#pragma once

#include <QWidget>

#include <optional>

#include "Lorvane/pages/AlbumArtistLinksState.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/navigation/PageLoad.h"

class QLabel;
class QVBoxLayout;

namespace tamsel {
class ClampedText;
}

namespace lorvane {

class ArtworkView;
class ResourceDetailActions;

class ResourceDetailHeader final : public QWidget {
    Q_OBJECT
public:
    // The artwork's shape follows the kind: round for an artist, in its case for an album. The
    // header takes the shape of each resource it is given.
    ResourceDetailHeader(ArtworkLoader* artwork, ResourceKind kind, QWidget* parent = nullptr);

    void apply(const MusicResource& resource, const std::optional<CatalogDetail>& detail, const PageLoad& load);

    ResourceDetailActions& actions() const { return *actions_; }
    ArtworkView& artwork() const { return *artwork_; }
    QLabel* kindLabel() const { return kind_; }
    tamsel::ClampedText* titleText() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QLabel* factsLabel() const { return facts_; }
    QLabel* genresLabel() const { return genres_; }
    QWidget* artistLinks() const { return links_; }

signals:
    // A link of the album's artist line: the artist's page, or a search for the name.
    void artistRequested(const std::optional<MusicResource>& artist, const QString& name);

private:
    void applyLinks(const MusicResource& resource, const std::optional<CatalogDetail>& detail, const PageLoad& load);

    ArtworkView* artwork_{};
    QLabel* kind_{};
    tamsel::ClampedText* title_{};
    QLabel* subtitle_{};
    QWidget* links_{};
    QLabel* facts_{};
    QLabel* genres_{};
    ResourceDetailActions* actions_{};
    ResourceKind shape_{};
    std::optional<AlbumArtistLinksState> shownLinks_{};
};

}  // namespace lorvane
