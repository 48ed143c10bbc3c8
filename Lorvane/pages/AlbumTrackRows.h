// An album's songs by disc: for each disc section its header ("Disc %lld", or "Unspecified disc"
// for songs without a usable number) when the album has several discs, then its songs as
// ordinary song rows with their own track numbers. An album is short, so each section is a song
// list of its own in the page.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "Lorvane/tracks/TrackListSource.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneCore/navigation/AlbumDiscSection.h"

namespace lorvane {

class TrackListView;

class AlbumTrackRows final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        TrackRowModels& models;
        MarqueeSelectionTarget* marquee = nullptr;
        ArtworkLoader* artwork = nullptr;
    };

    explicit AlbumTrackRows(Parts parts, QWidget* parent = nullptr);
    ~AlbumTrackRows() override;

    static QString headerTitle(const std::optional<std::int64_t>& discNumber, const QLocale& locale);

    // Rebuilds the sections when they changed.
    void setSections(std::vector<AlbumDiscSection> sections, bool severalDiscs);
    QStringList headers() const;
    const std::vector<TrackListView*>& lists() const { return lists_; }

private:
    class SectionSource;

    Parts parts_;
    std::vector<AlbumDiscSection> sections_{};
    bool severalDiscs_ = false;
    bool built_ = false;
    std::uint64_t derivations_ = 0;
    std::vector<std::unique_ptr<SectionSource>> sources_{};
    std::vector<TrackListView*> lists_{};
    QList<QWidget*> headers_{};
};

}  // namespace lorvane
