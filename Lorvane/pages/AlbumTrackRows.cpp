// Disc headers and one song list per disc.
#include "Lorvane/pages/AlbumTrackRows.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Lorvane/pages/PageText.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionStyles.h"

namespace lorvane {

// Shows an album's songs as a column of optional disc headers and one track list per disc.
// setSections compares its input with what is shown and, on a difference, tears everything down
// and builds it anew. Each list reads its songs by reference from a SectionSource that the widget
// owns, so a source must outlive its list.
class AlbumTrackRows::SectionSource final : public TrackListSource {
public:
    SectionSource(std::vector<Track> tracks, std::uint64_t derivation)
        : tracks_(std::move(tracks)), derivation_(derivation) {}
    RevisionListModel::Shape shape() override { return {derivation_, int(tracks_.size())}; }
    const Track& track(int row) override { return tracks_[std::size_t(row)]; }
    std::optional<UUID> occurrence(int) override { return std::nullopt; }

private:
    std::vector<Track> tracks_;
    std::uint64_t derivation_;
};

AlbumTrackRows::AlbumTrackRows(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// Left to the QWidget base, the child lists would be deleted only after the members, sources_
// among them, were gone.
AlbumTrackRows::~AlbumTrackRows() {
    // The lists read their sources while they go.
    for (TrackListView* list : lists_) delete list;
}

// Numbers below 1 count as missing: 2 gives the disc title with 2 in the locale's digits, while 0
// or none gives the unspecified one.
QString AlbumTrackRows::headerTitle(const std::optional<std::int64_t>& discNumber, const QLocale& locale) {
    if (discNumber && *discNumber >= 1) return format(tr("Disc %lld"), {locale.toString(qlonglong(*discNumber))});
    return tr("Unspecified disc");
}

void AlbumTrackRows::setSections(std::vector<AlbumDiscSection> sections, bool severalDiscs) {
    if (built_ && sections == sections_ && severalDiscs == severalDiscs_) return;
    built_ = true;
    sections_ = std::move(sections);
    severalDiscs_ = severalDiscs;
    QLayout* layout = this->layout();
    // Lists go before sources_ is cleared, since they hold references into it.
    for (TrackListView* list : lists_) delete list;
    lists_.clear();
    for (QWidget* header : headers_) delete header;
    headers_.clear();
    sources_.clear();
    for (std::size_t position = 0; position < sections_.size(); ++position) {
        const AlbumDiscSection& section = sections_[position];
        if (severalDiscs_) {
            auto* header = PageText::label(headerTitle(section.discNumber, locale()), tamsel::TextStyle::callout,
                                           QFont::Medium, SessionColors::mutedText, this);
            // 16 above separates a header from the disc before it; the first has nothing above it
            // to part from.
            header->setContentsMargins(0, position == 0 ? 0 : 16, 0, 8);
            header->setAccessibleDescription(QStringLiteral("heading"));
            layout->addWidget(header);
            headers_.append(header);
        }
        // The counter is never reset, so no two sources of this widget share a derivation, even
        // across rebuilds with equal song counts. The unique_ptr keeps the source's address fixed
        // while the vector grows.
        sources_.push_back(std::make_unique<SectionSource>(section.tracks, ++derivations_));
        // Only the last section's list gets endsTheBand, so the discs together form one band.
        auto* list = new TrackListView(TrackListView::Parts{.source = *sources_.back(),
                                                            .models = parts_.models,
                                                            .marquee = parts_.marquee,
                                                            .artwork = parts_.artwork},
                                       {.showsTrackNumber = true,
                                        .drawsSelectionSurface = true,
                                        .isEmbedded = false,
                                        .endsTheBand = position + 1 == sections_.size()},
                                       this);
        list->refresh();
        layout->addWidget(list);
        lists_.push_back(list);
    }
}

QStringList AlbumTrackRows::headers() const {
    QStringList titles;
    // The cast relies on headers_ being filled with nothing but the labels made in setSections.
    for (QWidget* header : headers_) titles << static_cast<QLabel*>(header)->text();
    return titles;
}

}  // namespace lorvane
