// The header's artwork and text column.
#include "Lorvane/pages/ResourceDetailHeader.h"

#include <QHBoxLayout>
#include <QLabel>

#include <QVBoxLayout>

#include "Lorvane/pages/AlbumArtistLinksState.h"
#include "Lorvane/pages/DetailHeaderLayout.h"
#include "Lorvane/pages/DetailHeaderState.h"
#include "Lorvane/pages/FirstFitLayout.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/TextLink.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/ClampedText.h"
#include "TamselUI/Labels.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

ArtworkPainter::Shape shapeOf(ResourceKind kind) {
    return {.circular = kind == ResourceKind::artist, .albumCase = kind == ResourceKind::album};
}

}  // namespace

ResourceDetailHeader::ResourceDetailHeader(ArtworkLoader* artwork, ResourceKind kind, QWidget* parent)
    : QWidget(parent), shape_(kind) {
    artwork_ = new ArtworkView(artwork, DetailHeaderArrangement::artworkPoints, shapeOf(kind), this);
    auto* column = new QWidget(this);
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(8);
    kind_ = PageText::label({}, tamsel::TextStyle::callout, QFont::Medium, SessionColors::mutedText, column);
    QFont kindFont = kind_->font();
    kindFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    kind_->setFont(kindFont);
    // Two lines at most, broken between words; a word wider than the column breaks where it must
    // and the second line ends in an ellipsis, so no letter is cut at the column's edge.
    title_ = new tamsel::ClampedText({}, tamsel::textStyleFont(tamsel::TextStyle::largeTitle, QFont::DemiBold), 2, column);
    title_->setColor(QColor(SessionColors::brightText));
    subtitle_ = PageText::status({}, column);
    links_ = new QWidget(column);
    // The names read as one line while it fits, else one name under another.
    new FirstFitLayout({.across = 0, .down = 8}, links_);
    facts_ = PageText::status({}, column);
    genres_ = PageText::status({}, column);
    actions_ = new ResourceDetailActions(column);
    for (QWidget* widget : {static_cast<QWidget*>(kind_), static_cast<QWidget*>(title_), static_cast<QWidget*>(subtitle_),
                            links_, static_cast<QWidget*>(facts_), static_cast<QWidget*>(genres_)}) {
        texts->addWidget(widget);
    }
    texts->addSpacing(8);
    texts->addWidget(actions_);
    new DetailHeaderLayout(artwork_, column, this);
}

void ResourceDetailHeader::apply(const MusicResource& resource, const std::optional<CatalogDetail>& detail,
                                 const PageLoad& load) {
    const ResourceKind kind = resource.id.kind;
    if (kind != shape_) {
        shape_ = kind;
        artwork_->setShape(shapeOf(kind));
    }
    artwork_->setArtwork(resource.artworkURL, QString::fromStdString(resource.title));
    const DetailHeaderState state = DetailHeaderState::of(resource, detail, locale());
    kind_->setText(state.kindLabel);
    title_->setText(QString::fromStdString(resource.title));
    const bool album = kind == ResourceKind::album;
    subtitle_->setText(QString::fromStdString(resource.subtitle));
    subtitle_->setVisible(!album && !resource.subtitle.empty());
    links_->setVisible(album);
    if (album) applyLinks(resource, detail, load);
    facts_->setText(state.facts.join(QStringLiteral("   ")));
    // The gap is drawn room between the facts; a reader hears them as a list.
    facts_->setAccessibleName(state.facts.join(QStringLiteral(", ")));
    facts_->setVisible(!state.facts.isEmpty());
    genres_->setText(state.genres);
    genres_->setVisible(!state.genres.isEmpty());
    actions_->setVisible(kind == ResourceKind::song || kind == ResourceKind::station);
}

void ResourceDetailHeader::applyLinks(const MusicResource& resource, const std::optional<CatalogDetail>& detail,
                                      const PageLoad& load) {
    AlbumArtistLinksState state = AlbumArtistLinksState::of(resource, detail, load);
    if (shownLinks_ && *shownLinks_ == state) return;
    QLayout* layout = links_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A link may be the sender of the click that led here: it goes once the click is over.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const QFont font = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal);
    for (std::size_t i = 0; i < state.links.size(); ++i) {
        const auto& link = state.links[i];
        // Each name with the ", " that follows it stays together in either arrangement.
        auto* row = new QWidget(links_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        auto* label = new TextLink(link.name, row);
        label->setFont(font);
        tamsel::setLabelColor(label, SessionColors::opaque(SessionColors::mutedText));
        label->setEnabled(link.enabled);
        connect(label, &TextLink::clicked, this,
                [this, artist = link.artist, name = link.name] { emit artistRequested(artist, name); });
        rowLayout->addWidget(label);
        if (i + 1 < state.links.size()) {
            rowLayout->addWidget(PageText::label(QStringLiteral(", "), tamsel::TextStyle::body, QFont::Normal,
                                                 SessionColors::mutedText, row));
        }
        layout->addWidget(row);
    }
    shownLinks_ = std::move(state);
}

}  // namespace lorvane
