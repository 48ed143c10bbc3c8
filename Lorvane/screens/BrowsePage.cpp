// The browse page's blocks, built once or when a scope opens, and their wiring to the models.
#include "Lorvane/screens/BrowsePage.h"

#include "Lorvane/views/ItemIdentity.h"
#include "Lorvane/views/KeyRegion.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/pages/PageClock.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceShelf.h"
#include "Lorvane/pages/ScrollBody.h"
#include "Lorvane/screens/StartSettled.h"
#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/views/ElidingLabel.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/model/PinList.h"
#include "TamselUI/Labels.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

// The songs' list without its minimum height while a filter or a load leaves it nothing to show:
// the page keeps it, and shows it again with the same state, when rows come back.
class BrowsePage::SongsBody final : public ScrollBody {
public:
    explicit SongsBody(TrackListView& list) : list_(list) { list_.setWindowed(true); }
    QWidget& bodyWidget() override { return list_; }
    int contentHeight(int) override { return shown ? list_.contentHeight() : 0; }
    void setScrollOffset(int offset) override { list_.setScrollOffset(offset); }
    bool shown = true;

private:
    TrackListView& list_;
};

BrowsePage::BrowsePage(Parts parts, QObject* parent) : QObject(parent), parts_(parts) {
    header_ = new QWidget;
    headerColumn_ = PageColumn::on(header_, PageScrollArea::spacing);
    footer_ = new QWidget;
    footerColumn_ = PageColumn::on(footer_, PageScrollArea::spacing);
    buildBlocks();
}

BrowsePage::~BrowsePage() {
    // The lists read their sources while they go.
    clear();
    delete header_.data();
    delete footer_.data();
}

void BrowsePage::clear() {
    // What one scope showed alone goes; the shared blocks stay, hidden until a scope shows them.
    // The sources go last, after the views that read them.
    delete searchBox_.data();
    delete albumRows_.data();
    // Another scope's playlists are other rows: the keys start on the new scope's first control.
    qDeleteAll(playlistRows_);
    playlistRows_.clear();
    playlistIDs_.clear();
    for (QWidget* block : std::initializer_list<QWidget*>{heading_, detailHeader_, collectionBar_, ownFilterBar_,
                                                          loadNotice_, playlistSlot_, gridSlot_, songsHeading_,
                                                          similar_, loadMore_, emptySlot_}) {
        if (block) block->hide();
    }
    delete songList_.data();
    delete grid_.data();
    songsBody_.reset();
    trackSource_.reset();
    resourceSource_.reset();
    gridIsBody_ = false;
}

void BrowsePage::open() {
    state_ = BrowsePageState::of(inputs());
    clear();
    buildScope();
    // The long list the state asks for now, so the pane places it before the page takes values.
    placeBody();
}

ScrollBody* BrowsePage::body() {
    if (songsBody_) return songsBody_.get();
    return grid_ && gridIsBody_ ? static_cast<ScrollBody*>(grid_.data()) : nullptr;
}

QWidget* BrowsePage::keysOnOpen() const {
    // A resource's page is opened to be played. An album's, artist's or playlist's actions stand
    // in the bar under its header; a song's in the header itself.
    if (!state_.detailHeader) return nullptr;
    if (state_.bar == BrowsePageState::Bar::collectionBar) return collectionBar_ ? collectionBar_->actions().play() : nullptr;
    return detailHeader_ ? detailHeader_->actions().play() : nullptr;
}

CollectionFilterBar* BrowsePage::filterBar() const {
    switch (state_.bar) {
        case BrowsePageState::Bar::collectionBar: return collectionBar_ ? &collectionBar_->filters() : nullptr;
        case BrowsePageState::Bar::collectionHeading: return heading_ ? &heading_->filters() : nullptr;
        case BrowsePageState::Bar::filterBar: return ownFilterBar_;
        case BrowsePageState::Bar::none: return nullptr;
    }
    return nullptr;
}

bool BrowsePage::showsSongs() const { return songList_ && songsBody_ && songsBody_->shown; }

QWidget* BrowsePage::slotBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    PageColumn::on(box, 0);
    // Hidden until the state fills it; hidden blocks take no room and no spacing in the column.
    box->hide();
    return box;
}

QWidget* BrowsePage::searchHeading(QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* layout = PageColumn::on(box, 8);
    const QString term = QString::fromStdString(parts_.search.searchTerm().value_or(std::string()));
    layout->addWidget(PageText::pageTitle(format(tr("Results for “%@”"), {term}), box));
    auto* status = PageText::status({}, box);
    layout->addWidget(status);
    searchStatus_ = status;
    return box;
}

CollectionFilterBar* BrowsePage::wireFilter(CollectionFilterBar* bar) {
    BrowseList& list = parts_.page.navigation.list();
    connect(bar, &CollectionFilterBar::filterEdited, this,
            [&list](const QString& text) { list.applyBrowseFilter(text.toStdString()); });
    connect(bar, &CollectionFilterBar::sortChosen, this, [&list](BrowseSort sort) { list.setCollectionSort(sort); });
    return bar;
}

CollectionHeading* BrowsePage::makeHeading() {
    auto* heading = new CollectionHeading(header_);
    wireFilter(&heading->filters());
    connect(heading, &CollectionHeading::unidentifiedRequested, this, [this] {
        parts_.page.navigation.remember(true);
        parts_.page.navigation.leaveSearch();
        parts_.page.navigation.showBrowse(BrowseCollection::unidentifiedArtists, BrowseCategory::songs);
    });
    headerColumn_->insertWidget(0, heading);
    heading->stackUnder(detailHeader_);
    return heading;
}

SessionButton* BrowsePage::playlistRow() {
    auto* row = new SessionButton({}, SessionButton::Style::quiet, {.row = true}, playlistSlot_);
    // The whole row takes clicks and shows the name: a button sized by its own (empty) title
    // would be a sliver that clips it.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One line: a name longer than the page is has room to its end and an ellipsis there.
    auto* name = new ElidingLabel(row);
    name->setTextFormat(Qt::PlainText);
    name->setFont(tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium));
    tamsel::setLabelColor(name, QColor(SessionColors::brightText));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 8, 8, 8);
    rowLayout->addWidget(name);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row reads the playlist it shows when pressed: a refresh gives it another.
    connect(row, &QAbstractButton::clicked, this, [this, row] {
        const auto index = std::size_t(playlistRows_.indexOf(row));
        if (index < playlistIDs_.size()) parts_.page.navigation.openPlaylist(playlistIDs_[index]);
    });
    playlistSlot_->layout()->addWidget(row);
    row->show();
    return row;
}

void BrowsePage::fillPlaylists() {
    BrowseList& list = parts_.page.navigation.list();
    const auto& playlists = list.localPlaylists();
    const auto limit = std::size_t(std::max<std::int64_t>(list.browseLimit(), 0));
    const std::size_t shown = state_.playlistList ? std::min(playlists.size(), limit) : 0;
    // The window's own focus: a row keeps the keys it gets back when the window is activated again.
    const QWidget* held = header_->window()->focusWidget();
    std::optional<UUID> focused;
    int focusedAt = -1;
    for (int i = 0; i < playlistRows_.size(); ++i) {
        if (playlistRows_[i] == held) {
            focused = playlistIDs_[std::size_t(i)];
            focusedAt = i;
        }
    }
    playlistIDs_.clear();
    for (std::size_t i = 0; i < shown; ++i) playlistIDs_.push_back(playlists[i].id);
    // A row past the playlists goes; the keys it held go to the row before it.
    while (playlistRows_.size() > int(shown)) {
        SessionButton* row = playlistRows_.takeLast();
        if (row == held && !playlistRows_.isEmpty()) playlistRows_.last()->setFocus(Qt::OtherFocusReason);
        delete row;
    }
    while (playlistRows_.size() < int(shown)) playlistRows_ << playlistRow();
    for (std::size_t i = 0; i < shown; ++i) {
        SessionButton* row = playlistRows_[int(i)];
        // The name is data: set as plain text, so an "&" reads as written.
        const QString name = QString::fromStdString(playlists[i].name);
        auto* label = row->findChild<QLabel*>();
        label->setText(name);
        row->setAccessibleName(name);
        // Two playlists of one name are two items to the keys' owner.
        KeyRegion::identify(*row, ItemIdentity::of(playlists[i].id));
        row->setMinimumHeight(label->sizeHint().height() + 16);
    }
    // The keys stay with their playlist where a rename or a new one moved it among the others.
    if (focused) {
        const auto at = std::find(playlistIDs_.begin(), playlistIDs_.end(), *focused);
        if (at != playlistIDs_.end() && int(at - playlistIDs_.begin()) != focusedAt) {
            playlistRows_[int(at - playlistIDs_.begin())]->setFocus(Qt::OtherFocusReason);
        }
    }
    playlistSlot_->setVisible(shown > 0);
}

void BrowsePage::fillSimilarArtists() {
    const auto& detail = parts_.page.navigation.page().resourceDetail();
    const bool shown = state_.similarArtists && detail;
    // Cards keep their place and take the artists in order, so a card kept keeps the keys.
    if (shown) ResourceShelf::fill(similarRow_, detail->relatedArtists, parts_.cards, parts_.page.artwork);
    similar_->setVisible(shown);
}

void BrowsePage::fillEmptyState() {
    using Empty = BrowsePageState::Empty;
    const Empty empty = state_.emptyState ? state_.empty : Empty::none;
    if (empty == Empty::importCard) {
        if (const auto prompt = drawnPrompt(parts_.paneCards, parts_.page.navigation.list())) {
            if (importCard_) {
                importCard_->setCard(*prompt);
            } else {
                importCard_ = new ImportCardView(parts_.paneCards->importCard, parts_.actions, *prompt, emptySlot_);
                connect(importCard_, &ImportCardView::searchRequested, this, [this] { parts_.actions.focusSearch(); });
                emptySlot_->layout()->addWidget(importCard_);
            }
        }
    }
    if (importCard_) importCard_->setVisible(empty == Empty::importCard);
    noResults_->setVisible(empty == Empty::noResultsInCategory);
    findNextSong_->setVisible(empty == Empty::findNextSong);
    emptySlot_->setVisible(empty != Empty::none);
}

void BrowsePage::wireActions(ResourceDetailActions& actions) {
    connect(&actions, &ResourceDetailActions::playRequested, this,
            [this] { async::spawn(parts_.page.executor, parts_.page.navigation.pagePlayback().playResource(false)); });
    connect(&actions, &ResourceDetailActions::shuffleRequested, this,
            [this] { async::spawn(parts_.page.executor, parts_.page.navigation.pagePlayback().playResource(true)); });
    connect(&actions, &ResourceDetailActions::stationRequested, this,
            [this] { async::spawn(parts_.page.executor, parts_.page.navigation.pagePlayback().playResourceDetail()); });
    connect(&actions, &ResourceDetailActions::pinRequested, this, [this] {
        if (const auto& resource = parts_.page.navigation.page().currentResource()) {
            const MusicResource pinned = *resource;
            parts_.page.collections.togglePin(pinned);
        }
    });
}

void BrowsePage::buildBlocks() {
    // Building the blocks is most of what opening a page would cost: they are made once, hidden,
    // in the order they stand (which screen readers follow), and each scope shows and fills them.
    QWidget* header = header_;
    QVBoxLayout* layout = headerColumn_;
    detailHeader_ = new ResourceDetailHeader(parts_.page.artwork, ResourceKind::song, header);
    wireActions(detailHeader_->actions());
    connect(detailHeader_, &ResourceDetailHeader::artistRequested, this,
            [this](const std::optional<MusicResource>& artist, const QString& name) {
                async::spawn(parts_.page.executor,
                             parts_.search.openResource(artist, name.toStdString(), BrowseCategory::artists));
            });
    collectionBar_ = new ResourceCollectionBar(header);
    wireActions(collectionBar_->actions());
    wireFilter(&collectionBar_->filters());
    // A resource without a collection bar shows its own filter once it has songs.
    ownFilterBar_ = wireFilter(new CollectionFilterBar(true, header));
    loadNotice_ = new PageLoadNotice(PageClock{parts_.page.clock, parts_.page.executor}, header);
    connect(loadNotice_, &PageLoadNotice::retryRequested, this,
            [this] { parts_.actions.retryPage(parts_.page.navigation.page().load()); });
    playlistSlot_ = slotBox(header);
    static_cast<QVBoxLayout*>(playlistSlot_->layout())->setSpacing(16);
    gridSlot_ = slotBox(header);
    songsHeading_ = new SessionContentSectionHeader(QString(), std::nullopt, {}, header);
    for (QWidget* block : std::initializer_list<QWidget*>{detailHeader_, collectionBar_, ownFilterBar_, loadNotice_,
                                                          playlistSlot_, gridSlot_, songsHeading_}) {
        block->hide();
        layout->addWidget(block);
    }

    const QString similarTitle = tr("Similar artists");
    similarRow_ = ResourceShelf::row(similarTitle, {}, parts_.cards, parts_.page.artwork, false);
    similar_ = new SessionContentSection(similarTitle, std::nullopt, SessionContentMetrics::ContentKind::cards,
                                         {}, similarRow_, footer_);
    similar_->hide();
    footerColumn_->addWidget(similar_);
    loadMore_ = new LoadMoreControl(tr("Load more"), std::nullopt, Qt::AlignHCenter,
                                    PageClock{parts_.page.clock, parts_.page.executor}, footer_);
    loadMore_->hide();
    connect(loadMore_, &LoadMoreControl::requested, this, &BrowsePage::loadMoreClicked);
    footerColumn_->addWidget(loadMore_);
    emptySlot_ = slotBox(footer_);
    footerColumn_->addWidget(emptySlot_);
    noResults_ = new ContentUnavailable(tr("No results in this category"), QStringLiteral("magnifyingglass"),
                                        tr("Try another category or search for something else."), tr("Show all"),
                                        emptySlot_);
    connect(noResults_, &ContentUnavailable::actionRequested, this,
            [this] { parts_.page.navigation.openBrowse(BrowseCategory::all); });
    findNextSong_ = new ContentUnavailable(tr("Find your next song"), QStringLiteral("music.magnifyingglass"),
                                           tr("Search Apple Music or sync your library to get started."),
                                           tr("Sync library"), emptySlot_);
    connect(findNextSong_, &ContentUnavailable::actionRequested, this, [this] {
        if (parts_.page.userData.settings().importLibrary) {
            async::spawn(parts_.page.executor, parts_.library.sync());
        } else {
            parts_.actions.openMusicSettings();
        }
    });
    for (QWidget* view : std::initializer_list<QWidget*>{noResults_, findNextSong_}) {
        view->hide();
        emptySlot_->layout()->addWidget(view);
    }
}

void BrowsePage::buildScope() {
    OpenPage& page = parts_.page.navigation.page();
    const auto& resource = page.currentResource();
    if (state_.searchHeading) {
        searchBox_ = searchHeading(header_);
        headerColumn_->insertWidget(headerColumn_->indexOf(detailHeader_), searchBox_);
        searchBox_->stackUnder(detailHeader_);
    }
    if (state_.bar == BrowsePageState::Bar::collectionHeading) {
        if (!heading_) heading_ = makeHeading();
        heading_->show();
        heading_->setTitle(state_.collectionTitle);
    }
    // Set even when equal: each field starts the page as a new one would, with nothing to undo
    // into the filter of the page before.
    const QString filter = QString::fromStdString(parts_.page.navigation.list().browseFilter());
    for (CollectionFilterBar* bar : {heading_ ? &heading_->filters() : nullptr, &collectionBar_->filters(),
                                     ownFilterBar_.data()}) {
        if (bar) bar->field()->setText(filter);
    }
    if (resource && resource->id.kind == ResourceKind::album) {
        // The last block of the header, so it is made last too.
        albumRows_ = new AlbumTrackRows(
            AlbumTrackRows::Parts{
                .models = parts_.page.songs, .marquee = parts_.page.marquee, .artwork = parts_.page.artwork},
            header_);
        albumRows_->hide();
        headerColumn_->addWidget(albumRows_);
    }
    if (state_.artistCatalog && !artistCatalog_) {
        artistCatalog_ = new ArtistCatalogContent(
            ArtistCatalogContent::Parts{.page = page,
                                        .actions = parts_.actions,
                                        .cards = parts_.cards,
                                        .executor = parts_.page.executor,
                                        .clock = PageClock{parts_.page.clock, parts_.page.executor},
                                        .artwork = parts_.page.artwork},
            footer_);
        footerColumn_->insertWidget(0, artistCatalog_);
        artistCatalog_->stackUnder(similar_);
    } else if (artistCatalog_ && state_.artistCatalog) {
        // Another artist's shelves take their cards while the footer is still out of the pane, so
        // they show with it and the page is laid out once, not again as they appear.
        artistCatalog_->refresh();
    } else if (artistCatalog_ && !state_.artistCatalog) {
        // An artist's page refreshes it with the page's values.
        artistCatalog_->hide();
    }
}

void BrowsePage::placeBody() {
    OpenPage& page = parts_.page.navigation.page();
    const auto& resource = page.currentResource();
    const bool album = resource && resource->id.kind == ResourceKind::album;
    if (state_.songs && !album && !songList_) {
        trackSource_ = std::make_unique<BrowseTrackSource>(parts_.page.navigation.list(), page);
        songList_ = new TrackListView(
            TrackListView::Parts{.source = *trackSource_, .models = parts_.page.songs, .marquee = parts_.page.marquee,
                                 .artwork = parts_.page.artwork},
            {.showsTrackNumber = false, .drawsSelectionSurface = true, .isEmbedded = false});
        songsBody_ = std::make_unique<SongsBody>(*songList_);
        // The grid was the long list; songs follow it now, so it becomes a block of the header. The
        // old one goes once the pane has taken the songs as the page's list.
        if (grid_ && gridIsBody_) {
            grid_->hide();
            grid_->deleteLater();
            grid_ = nullptr;
            gridIsBody_ = false;
        }
    }
    if (songsBody_) songsBody_->shown = state_.songs;
    // The first songs read are painted and nothing more: no click, key, menu or drag reaches them.
    const std::vector<Track>* preview = state_.preview ? readingPreview() : nullptr;
    if (trackSource_) trackSource_->showPreview(preview);
    if (songList_) songList_->setEnabled(preview == nullptr);
    if (state_.resourceGrid && !grid_) {
        if (!resourceSource_) {
            resourceSource_ = std::make_unique<BrowseResourceSource>(parts_.page.navigation.list(), page);
        }
        const int cardWidth = ResourceCardLayout::of(*header_).cardWidth();
        if (caseImage_.isNull() || caseImage_.devicePixelRatio() != header_->devicePixelRatioF() ||
            caseImage_.deviceIndependentSize().width() != cardWidth) {
            caseImage_ = AlbumCaseOverlay::rendered(cardWidth, header_->devicePixelRatioF());
        }
        grid_ = new ResourceGridView(ResourceGridView::Parts{.source = *resourceSource_,
                                                             .actions = parts_.cards,
                                                             .artwork = parts_.page.artwork,
                                                             .caseImage = &caseImage_,
                                                             .captions = &captions_},
                                     gridSlot_);
        // The grid is the page's long list unless songs may follow it.
        gridIsBody_ = !songList_ && !state_.songs;
        if (gridIsBody_) {
            grid_->setWindowed(true);
        } else {
            gridSlot_->layout()->addWidget(grid_);
        }
    }
    if (grid_ && !gridIsBody_) gridSlot_->setVisible(state_.resourceGrid);
    // A reader hears what the cards are: the collection's title, the resource's, or the results.
    if (grid_) {
        QString name = state_.collectionTitle;
        if (name.isEmpty() && resource) name = QString::fromStdString(resource->title);
        if (name.isEmpty() && parts_.search.searchTerm()) {
            name = format(tr("Results for “%@”"), {QString::fromStdString(*parts_.search.searchTerm())});
        }
        if (!name.isEmpty()) grid_->setAccessibleName(name);
    }
}

void BrowsePage::applyBlocks() {
    OpenPage& page = parts_.page.navigation.page();
    const auto& resource = page.currentResource();
    const bool album = resource && resource->id.kind == ResourceKind::album;
    detailHeader_->setVisible(state_.detailHeader && resource);
    collectionBar_->setVisible(state_.bar == BrowsePageState::Bar::collectionBar);
    ownFilterBar_->setVisible(state_.bar == BrowsePageState::Bar::filterBar);
    if (loadNotice_) {
        // The notice shows itself for a load it shows; the page's slot has the last word.
        loadNotice_->setLoad(state_.load);
        loadNotice_->setVisible(state_.loadNotice);
    }
    if (loadMore_) loadMore_->setVisible(state_.loadMore);

    fillPlaylists();
    songsHeading_->setTitle(state_.songsTitle);
    songsHeading_->setVisible(state_.songs && (state_.songsHeading || album));
    if (albumRows_) albumRows_->setVisible(state_.songs);
    fillSimilarArtists();
    fillEmptyState();
    placeBody();
}

PageLoad BrowsePage::loadMoreLoad() {
    return parts_.page.navigation.canLoadMore() ? parts_.search.more() : PageLoad::ready();
}

const std::vector<Track>* BrowsePage::readingPreview() {
    const UserData& userData = parts_.page.userData;
    if (!userData.isReadingStore() || userData.readingPreview().empty()) return nullptr;
    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    const BrowseCategory category = page.selectedCategory();
    // Only the library's list as it stands in the store: its first songs are its first rows.
    const bool ownOrder = page.browseCollection() == BrowseCollection::library && !page.currentResource() &&
                          !parts_.search.searchTerm() && (category == BrowseCategory::all || category == BrowseCategory::songs) &&
                          list.browseFilter().empty() && list.collectionSort() == BrowseSort::original;
    return ownOrder ? &userData.readingPreview() : nullptr;
}

void BrowsePage::loadMoreClicked() {
    const PageLoad load = loadMoreLoad();
    if (load.needsAuthorization()) {
        parts_.actions.requestAuthorization();
        return;
    }
    parts_.page.navigation.loadMore();
}

BrowsePageState::Inputs BrowsePage::inputs() {
    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    const auto& resource = page.currentResource();
    const auto& detail = page.resourceDetail();
    const std::vector<Track>* preview = readingPreview();
    return BrowsePageState::Inputs{
        .isSettled = startSettled(parts_.page.userData, parts_.page.access),
        .isStoreRead = parts_.page.userData.store() != nullptr,
        .isReadingStore = parts_.page.userData.isReadingStore(),
        .isAuthorized = parts_.page.access.isAuthorized(),
        .importPrompt = drawnPrompt(parts_.paneCards, parts_.page.navigation.list()),
        .hasSearchTerm = parts_.search.searchTerm().has_value(),
        .resourceKind = resource ? std::optional(resource->id.kind) : std::nullopt,
        .resourceIsLibraryArtist = resource && resource->artistSource.has_value(),
        .collection = page.browseCollection(),
        .category = page.selectedCategory(),
        .load = page.load(),
        .pageTracks = page.tracks().size(),
        .previewTracks = preview ? preview->size() : 0,
        .tracks = list.tracks().size(),
        .resources = list.resources().size(),
        .playlists = list.localPlaylists().size(),
        .limit = list.browseLimit(),
        .visibleCount = list.visibleCount(),
        .canLoadMoreSearch = parts_.search.canLoadMore(),
        .hasRelatedArtists = detail && !detail->relatedArtists.empty(),
        .unidentifiedTracks = parts_.library.artistCredits().unidentifiedTracks.size(),
    };
}

void BrowsePage::refresh() {
    state_ = BrowsePageState::of(inputs());
    applyBlocks();
    applyValues();
}

void BrowsePage::applyValues() {
    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    const auto& resource = page.currentResource();
    if (ResourceDetailHeader* header = detailHeader(); header && resource) {
        header->apply(*resource, page.resourceDetail(), page.load());
    }
    if (resource) {
        const auto& detail = page.resourceDetail();
        const DetailActionsState actions = DetailActionsState::of(
            {.kind = resource->id.kind,
             .canPlay = parts_.page.access.canPlay(),
             .load = page.load(),
             .isPreparing = parts_.page.player.isPreparing(),
             .hasShownSongs = !list.tracks().empty(),
             .hasStation = detail && detail->station.has_value(),
             .isPinned = PinList::isPinned(resource->id, parts_.page.userData.snapshot().pins)});
        if (ResourceDetailHeader* header = detailHeader()) header->actions().apply(actions);
        if (ResourceCollectionBar* bar = collectionBar()) bar->actions().apply(actions);
    }
    if (CollectionFilterBar* bar = filterBar()) {
        bar->setFilter(QString::fromStdString(list.browseFilter()));
        if (state_.counts) {
            bar->setCounts(list.visibleCount(), state_.totalRows);
        } else if (state_.loadInCount) {
            bar->showStatus(PageLoadNoticeState::of(state_.load).text);
        } else {
            bar->clearCounts();
        }
        bar->setSort(list.collectionSort());
    }
    if (loadMore_) loadMore_->setLoad(loadMoreLoad());
    if (searchStatus_) {
        const PageLoad::Case load = page.load().kind();
        const bool shows = load != PageLoad::Case::failed && load != PageLoad::Case::loading &&
                           load != PageLoad::Case::slow;
        const QString loaded = ResourceShelf::loadedText(std::int64_t(state_.totalRows), header_->locale());
        const QString more = parts_.search.canLoadMore() ? tr("More results are available.") : QString();
        auto* status = static_cast<QLabel*>(searchStatus_.data());
        status->setText(more.isEmpty() ? loaded : loaded + QStringLiteral("   ") + more);
        // The gap is drawn room; a reader hears two sentences.
        status->setAccessibleName(more.isEmpty() ? loaded : loaded + QStringLiteral(". ") + more);
        searchStatus_->setVisible(shows);
    }
    if (heading_ && state_.bar == BrowsePageState::Bar::collectionHeading) {
        heading_->setUnidentifiedSongs(state_.unidentifiedArtistsButton
                                           ? std::optional(parts_.library.artistCredits().unidentifiedTracks.size())
                                           : std::nullopt);
    }
    if (songList_) songList_->refresh();
    if (grid_) grid_->refresh();
    if (albumRows_) albumRows_->setSections(list.discSections(), list.hasMultipleDiscs());
    if (artistCatalog_ && state_.artistCatalog) artistCatalog_->refresh();
}

}  // namespace lorvane
