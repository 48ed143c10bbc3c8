// The page switch, the browse page's blocks and their wiring to the models.
#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/screens/StartSettled.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "Lorvane/pages/AlbumTrackRows.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/ConnectCard.h"
#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/pages/LoadMoreControl.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/ResourceDetailHeader.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/pages/ResourceShelf.h"
#include "Lorvane/screens/BrowseResourceSource.h"
#include "Lorvane/screens/HomeContent.h"
#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/tracks/BrowseTrackSource.h"
#include "Lorvane/tracks/PlaybackAvailabilityNotice.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/model/PinList.h"

namespace lorvane {

namespace {

// The first control of a page in reading order that is not a text field: a field would take the
// Space of play and pause and the keys meant for the page.
QWidget* firstControl(QWidget& page) {
    QWidget* first = nullptr;
    QPoint firstAt;
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) == 0 || !widget->isVisibleTo(&page) || !widget->isEnabled() ||
            widget->focusProxy() != nullptr || widget->testAttribute(Qt::WA_InputMethodEnabled)) {
            continue;
        }
        const QPoint at = widget->mapTo(&page, QPoint(0, 0));
        if (first == nullptr || at.y() < firstAt.y() || (at.y() == firstAt.y() && at.x() < firstAt.x())) {
            first = widget;
            firstAt = at;
        }
    }
    return first;
}

QVBoxLayout* browseColumn(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

BrowseContent::BrowseContent(Parts parts, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      cards_(parts.page.navigation, parts.page.collections, parts.page.userData, parts.page.executor, this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new PageScrollArea(this);
    layout->addWidget(scroll_);

    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    auto schedule = [this] { coalesced_.schedule(); };
    for (auto signal : {&OpenPage::currentResourceChanged, &OpenPage::currentPlaylistIDChanged,
                        &OpenPage::browseCollectionChanged, &OpenPage::selectedCategoryChanged,
                        &OpenPage::resourceDetailChanged, &OpenPage::tracksChanged, &OpenPage::resourcesChanged,
                        &OpenPage::recentResourcesChanged, &OpenPage::loadChanged,
                        &OpenPage::loadingArtistSectionsChanged, &OpenPage::artistSectionFailuresChanged}) {
        connect(&page, signal, this, schedule);
    }
    for (auto signal : {&BrowseList::browseFilterChanged, &BrowseList::browseLimitChanged,
                        &BrowseList::collectionSortChanged}) {
        connect(&list, signal, this, schedule);
    }
    for (auto signal : {&Search::searchTermChanged, &Search::moreChanged, &Search::searchHasMoreChanged}) {
        connect(&parts_.search, signal, this, schedule);
    }
    for (auto signal : {&AccessState::isAuthorizedChanged, &AccessState::canPlayChanged,
                        &AccessState::musicAccessChanged}) {
        connect(&parts_.page.access, signal, this, schedule);
    }
    connect(&parts_.explore, &Explore::isExploringChanged, this, schedule);
    connect(&parts_.page.userData, &UserData::snapshotChanged, this, schedule);
    // The home page's listening-history notice follows the stored envelope and its loading.
    for (auto signal : {&UserData::settingsChanged, &UserData::settingsEnvelopeChanged,
                        &UserData::settingsLoadedChanged}) {
        connect(&parts_.page.userData, signal, this, schedule);
    }
    for (auto signal : {&Library::importStatusChanged, &Library::isSyncingChanged, &Library::artistCreditsChanged}) {
        connect(&parts_.library, signal, this, schedule);
    }
    if (parts_.page.state) connect(parts_.page.state, &AppState::isLaunchSyncSettledChanged, this, schedule);
    connect(&parts_.page.player, &MusicPlaybackController::isPreparingChanged, this, schedule);
    refresh();
}

BrowseContent::~BrowseContent() {
    // The page's lists read their sources while they go.
    scroll_->setPage(nullptr, nullptr, nullptr, true);
    delete scroll_;
    // The kept blocks read the pane's card actions, which go before the pane's children.
    delete keptHome_.data();
    delete keptExplore_.data();
    delete heading_.data();
}

// The songs' list without its minimum height while a filter or a load leaves it nothing to show:
// the page keeps it, and shows it again with the same state, when rows come back.
class BrowseContent::SongsBody final : public ScrollBody {
public:
    explicit SongsBody(TrackListView& list) : list_(list) { list_.setWindowed(true); }
    QWidget& bodyWidget() override { return list_; }
    int contentHeight(int) override { return shown ? list_.contentHeight() : 0; }
    void setScrollOffset(int offset) override { list_.setScrollOffset(offset); }
    bool shown = true;

private:
    TrackListView& list_;
};

CollectionFilterBar* BrowseContent::filterBar() const {
    switch (state_.bar) {
        case BrowsePageState::Bar::collectionBar: return collectionBar_ ? &collectionBar_->filters() : nullptr;
        case BrowsePageState::Bar::collectionHeading: return heading_ && headingShown_ ? &heading_->filters() : nullptr;
        case BrowsePageState::Bar::filterBar: return ownFilterBar_;
        case BrowsePageState::Bar::none: return nullptr;
    }
    return nullptr;
}

bool BrowseContent::showsSongs() const { return songList_ && songsBody_ && songsBody_->shown; }

BrowsePageState::Inputs BrowseContent::inputs() {
    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    const UserSnapshot& snapshot = parts_.page.userData.snapshot();
    const auto& playlistID = page.currentPlaylistID();
    const bool storedPlaylist =
        playlistID && std::any_of(snapshot.playlists.begin(), snapshot.playlists.end(),
                                  [&](const LocalPlaylist& playlist) { return playlist.id == *playlistID; });
    const auto& resource = page.currentResource();
    const auto& detail = page.resourceDetail();
    return BrowsePageState::Inputs{
        .isSettled = startSettled(parts_.page.userData, parts_.page.access),
        .isStoreRead = parts_.page.userData.store() != nullptr,
        .isAuthorized = parts_.page.access.isAuthorized(),
        .canPlay = parts_.page.access.canPlay(),
        .isExploring = parts_.explore.isExploring(),
        .opensStoredPlaylist = storedPlaylist,
        .isHome = page.isHome(),
        .importPrompt = parts_.actions.drawnPrompt(list.importPrompt()),
        .hasSearchTerm = parts_.search.searchTerm().has_value(),
        .resourceKind = resource ? std::optional(resource->id.kind) : std::nullopt,
        .resourceIsLibraryArtist = resource && resource->artistSource.has_value(),
        .collection = page.browseCollection(),
        .category = page.selectedCategory(),
        .load = page.load(),
        .pageTracks = page.tracks().size(),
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

BrowseContent::PageKey BrowseContent::pageKey(const BrowsePageState& s) const {
    OpenPage& page = parts_.page.navigation.page();
    // The Explore page is one block over its model, whatever section or entry it shows.
    PageKey key{.page = s.page, .scope = s.page == BrowsePageState::Page::explore ? std::string("explore") : page.scope()};
    if (s.page == BrowsePageState::Page::localPlaylist && page.currentPlaylistID()) {
        const std::vector<LocalPlaylist>& stored = parts_.page.userData.snapshot().playlists;
        const auto shown = std::find_if(stored.begin(), stored.end(), [&page](const LocalPlaylist& playlist) {
            return playlist.id == *page.currentPlaylistID();
        });
        key.playlistFilled = !(shown != stored.end() && shown->entries.empty());
    }
    return key;
}

void BrowseContent::refresh() {
    state_ = BrowsePageState::of(inputs());
    PageKey key = pageKey(state_);
    if (key_ == key) {
        applyState();
        scroll_->orderTabStops();
        return;
    }
    key_ = std::move(key);
    // The old page's widgets go now. A focused one that goes hands the keys to the next widget of
    // the window's chain, which wraps to the top of the window (the now-playing bar), so the pane
    // holds them while the page changes and gives them to the new page's first control.
    const QWidget* focused = QApplication::focusWidget();
    const bool keysInPage = focused != nullptr && isAncestorOf(focused);
    if (keysInPage) scroll_->setFocus(Qt::OtherFocusReason);
    build();
    scroll_->relayout();
    applyState();
    scroll_->orderTabStops();
    if (CollectionFilterBar* bar = filterBar(); bar && focusesFilter_ && state_.page == BrowsePageState::Page::browse) {
        focusesFilter_ = false;
        bar->field()->setFocus(Qt::OtherFocusReason);
    } else if (keysInPage) {
        if (QWidget* control = firstControl(*scroll_)) control->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* BrowseContent::slotBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    browseColumn(box, 0);
    // Hidden until the state fills it; hidden blocks take no room and no spacing in the column.
    box->hide();
    return box;
}

void BrowseContent::fill(FilledSlot& slot, bool shown, const std::string& from,
                         const std::function<QWidget*(QWidget*)>& make) {
    if (!slot.box) return;
    if (shown && slot.madeFrom != from) {
        for (QWidget* child : slot.box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
        slot.madeFrom = from;
        if (QWidget* made = make(slot.box)) slot.box->layout()->addWidget(made);
    }
    const bool filled = !slot.box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    slot.box->setVisible(shown && filled);
}

void BrowseContent::applyNotices() {
    if (!noticesBox_) return;
    if (state_.connectCard && !connectCard_) {
        auto* card = new ConnectCard(noticesBox_);
        connect(card, &ConnectCard::connectRequested, this, [this] { parts_.actions.requestAuthorization(); });
        static_cast<QVBoxLayout*>(noticesBox_->layout())->insertWidget(0, card);
        connectCard_ = card;
    }
    if (state_.availability && !availability_) {
        const AccessState& access = parts_.page.access;
        auto* notice = new PlaybackAvailabilityNotice(
            PlaybackAvailabilityNotice::Parts{.musicAccess = [&access] { return access.musicAccess(); },
                                              .refreshAccess = [this] { parts_.actions.refreshAccess(); }},
            noticesBox_);
        noticesBox_->layout()->addWidget(notice);
        availability_ = notice;
    }
    if (connectCard_) connectCard_->setVisible(state_.connectCard);
    if (availability_) {
        if (state_.availability) static_cast<PlaybackAvailabilityNotice*>(availability_.data())->refresh();
        availability_->setVisible(state_.availability);
    }
    static_cast<QVBoxLayout*>(noticesBox_->layout())->setSpacing(24);
    noticesBox_->setVisible(state_.connectCard || state_.availability);
}

QWidget* BrowseContent::searchHeading(QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* layout = browseColumn(box, 8);
    const QString term = QString::fromStdString(parts_.search.searchTerm().value_or(std::string()));
    layout->addWidget(PageText::pageTitle(format(tr("Results for “%@”"), {term}), box));
    auto* status = PageText::status({}, box);
    layout->addWidget(status);
    searchStatus_ = status;
    return box;
}

CollectionFilterBar* BrowseContent::makeFilterBar(QWidget* parent) {
    auto* bar = new CollectionFilterBar(true, parent);
    BrowseList& list = parts_.page.navigation.list();
    connect(bar, &CollectionFilterBar::filterEdited, this,
            [&list](const QString& text) { list.applyBrowseFilter(text.toStdString()); });
    connect(bar, &CollectionFilterBar::sortChosen, this, [&list](BrowseSort sort) { list.setCollectionSort(sort); });
    return bar;
}

QWidget* BrowseContent::adoptHeading(QWidget* parent) {
    if (!heading_) {
        heading_ = new CollectionHeading(this);
        BrowseList& list = parts_.page.navigation.list();
        connect(&heading_->filters(), &CollectionFilterBar::filterEdited, this,
                [&list](const QString& text) { list.applyBrowseFilter(text.toStdString()); });
        connect(&heading_->filters(), &CollectionFilterBar::sortChosen, this,
                [&list](BrowseSort sort) { list.setCollectionSort(sort); });
        connect(heading_, &CollectionHeading::unidentifiedRequested, this, [this] {
            parts_.page.navigation.remember(true);
            parts_.page.navigation.leaveSearch();
            parts_.page.navigation.showBrowse(BrowseCollection::unidentifiedArtists, BrowseCategory::songs);
        });
    }
    heading_->setParent(parent);
    heading_->show();
    heading_->setTitle(state_.collectionTitle);
    // Set even when equal: the field starts each page as a new one would, with nothing to undo
    // into the filter of the page before.
    heading_->filters().field()->setText(QString::fromStdString(parts_.page.navigation.list().browseFilter()));
    headingShown_ = true;
    return heading_;
}

HomeContent* BrowseContent::adoptHome(QWidget* parent) {
    if (!keptHome_) {
        keptHome_ = new HomeContent(HomeContent::Parts{.navigation = parts_.page.navigation,
                                                       .library = parts_.library,
                                                       .userData = parts_.page.userData,
                                                       .access = parts_.page.access,
                                                       .cards = cards_,
                                                       .collections = parts_.page.collections,
                                                       .songs = parts_.page.songs,
                                                       .actions = parts_.actions,
                                                       .executor = parts_.page.executor,
                                                       .clock = parts_.page.clock,
                                                       .artwork = parts_.page.artwork,
                                                       .state = parts_.page.state,
                                                       .drops = parts_.page.drops,
                                                       .discovery = parts_.discovery},
                                    parent);
        connect(keptHome_, &HomeContent::libraryOpened, this, [this] { focusesFilter_ = true; });
    } else {
        keptHome_->setParent(parent);
        keptHome_->show();
    }
    return keptHome_;
}

CatalogExploreContent* BrowseContent::adoptExplore(QWidget* parent) {
    if (!keptExplore_) {
        keptExplore_ = new CatalogExploreContent(
            CatalogExploreContent::Parts{.explore = parts_.explore,
                                         .actions = parts_.actions,
                                         .cards = cards_,
                                         .songs = parts_.page.songs,
                                         .executor = parts_.page.executor,
                                         .clock = PageClock{parts_.page.clock, parts_.page.executor},
                                         .artwork = parts_.page.artwork,
                                         .marquee = parts_.page.marquee},
            parent);
    } else {
        keptExplore_->setParent(parent);
        keptExplore_->show();
        keptExplore_->refresh();
    }
    return keptExplore_;
}

void BrowseContent::parkKeptBlocks() {
    // Out of the page about to go, so they are not deleted with it; parked hidden in the pane.
    if (heading_ && headingShown_) {
        headingShown_ = false;
        heading_->hide();
        heading_->setParent(this);
    }
    for (QWidget* kept : {static_cast<QWidget*>(keptHome_.data()), static_cast<QWidget*>(keptExplore_.data())}) {
        if (kept && kept->parentWidget() != this) {
            kept->hide();
            kept->setParent(this);
        }
    }
}

QWidget* BrowseContent::playlistList(QWidget* parent) {
    auto* box = new QWidget(parent);
    QVBoxLayout* layout = browseColumn(box, 16);
    const auto& playlists = parts_.page.navigation.list().localPlaylists();
    const auto limit = std::max<std::int64_t>(parts_.page.navigation.list().browseLimit(), 0);
    const auto shown = std::min<std::size_t>(playlists.size(), std::size_t(limit));
    for (std::size_t i = 0; i < shown; ++i) {
        const LocalPlaylist& playlist = playlists[i];
        auto* row = new SessionButton({}, SessionButton::Style::quiet, {.row = true}, box);
        // The name is data: set as plain text, so an "&" reads as written.
        auto* name = PageText::label(QString::fromStdString(playlist.name), tamsel::TextStyle::title3, QFont::Medium,
                                     SessionColors::brightText, row);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 8, 8, 8);
        rowLayout->addWidget(name);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setAccessibleName(QString::fromStdString(playlist.name));
        row->setMinimumHeight(name->sizeHint().height() + 16);
        connect(row, &QAbstractButton::clicked, this,
                [this, id = playlist.id] { parts_.page.navigation.openPlaylist(id); });
        layout->addWidget(row);
    }
    return box;
}

QWidget* BrowseContent::emptyState(QWidget* parent) {
    switch (state_.empty) {
        case BrowsePageState::Empty::none: return nullptr;
        case BrowsePageState::Empty::importCard: {
            const auto prompt = parts_.actions.drawnPrompt(parts_.page.navigation.list().importPrompt());
            return prompt ? parts_.actions.importCard(*prompt, parent) : nullptr;
        }
        case BrowsePageState::Empty::noResultsInCategory: {
            auto* view = new ContentUnavailable(tr("No results in this category"), QStringLiteral("magnifyingglass"),
                                                tr("Try another category or search for something else."),
                                                tr("Show all"), parent);
            connect(view, &ContentUnavailable::actionRequested, this,
                    [this] { parts_.page.navigation.openBrowse(BrowseCategory::all); });
            return view;
        }
        case BrowsePageState::Empty::findNextSong: {
            auto* view = new ContentUnavailable(tr("Find your next song"), QStringLiteral("music.magnifyingglass"),
                                                tr("Search Apple Music or sync your library to get started."),
                                                tr("Sync library"), parent);
            connect(view, &ContentUnavailable::actionRequested, this, [this] {
                if (parts_.page.userData.settings().importLibrary) {
                    async::spawn(parts_.page.executor, parts_.library.sync());
                } else {
                    parts_.actions.openMusicSettings();
                }
            });
            return view;
        }
    }
    return nullptr;
}

void BrowseContent::wireActions(ResourceDetailActions& actions) {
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

QWidget* BrowseContent::buildHeader() {
    auto* header = new QWidget;
    QVBoxLayout* layout = browseColumn(header, PageScrollArea::spacing);
    OpenPage& page = parts_.page.navigation.page();
    noticesBox_ = slotBox(header);
    layout->addWidget(noticesBox_);

    using Page = BrowsePageState::Page;
    if (state_.page == Page::home) {
        home_ = adoptHome(header);
        layout->addWidget(home_);
        return header;
    }
    if (state_.page == Page::localPlaylist && playlist_) {
        layout->addWidget(playlist_->makeHeader(header));
        return header;
    }
    if (state_.page == Page::explore) {
        explore_ = adoptExplore(header);
        layout->addWidget(explore_);
        return header;
    }
    if (state_.page != Page::browse) {
        // A local playlist the store no longer holds shows its title only.
        layout->addWidget(PageText::pageTitle(tr("Playlist"), header));
        return header;
    }

    // What the scope fixes (a search, a resource, a collection) is built here; what a load or a
    // filter changes is built too, hidden, or into a slot that applyState fills.
    if (state_.searchHeading) layout->addWidget(searchHeading(header));
    const auto& resource = page.currentResource();
    if (state_.detailHeader && resource) {
        detailHeader_ = new ResourceDetailHeader(parts_.page.artwork, resource->id.kind, header);
        wireActions(detailHeader_->actions());
        connect(detailHeader_, &ResourceDetailHeader::artistRequested, this,
                [this](const std::optional<MusicResource>& artist, const QString& name) {
                    async::spawn(parts_.page.executor,
                                 parts_.search.openResource(artist, name.toStdString(), BrowseCategory::artists));
                });
        layout->addWidget(detailHeader_);
    }
    switch (state_.bar) {
        case BrowsePageState::Bar::collectionBar: {
            collectionBar_ = new ResourceCollectionBar(header);
            wireActions(collectionBar_->actions());
            BrowseList& list = parts_.page.navigation.list();
            connect(&collectionBar_->filters(), &CollectionFilterBar::filterEdited, this,
                    [&list](const QString& text) { list.applyBrowseFilter(text.toStdString()); });
            connect(&collectionBar_->filters(), &CollectionFilterBar::sortChosen, this,
                    [&list](BrowseSort sort) { list.setCollectionSort(sort); });
            layout->addWidget(collectionBar_);
            break;
        }
        case BrowsePageState::Bar::collectionHeading: layout->addWidget(adoptHeading(header)); break;
        case BrowsePageState::Bar::filterBar:
        case BrowsePageState::Bar::none:
            // A resource without a collection bar shows its filter once it has songs.
            if (resource) {
                ownFilterBar_ = makeFilterBar(header);
                ownFilterBar_->hide();
                layout->addWidget(ownFilterBar_);
            }
            break;
    }
    loadNotice_ = new PageLoadNotice(PageClock{parts_.page.clock, parts_.page.executor}, header);
    loadNotice_->hide();
    connect(loadNotice_, &PageLoadNotice::retryRequested, this,
            [this] { parts_.actions.retryPage(parts_.page.navigation.page().load()); });
    layout->addWidget(loadNotice_);
    playlistSlot_ = {.box = slotBox(header)};
    layout->addWidget(playlistSlot_.box);
    gridSlot_ = slotBox(header);
    layout->addWidget(gridSlot_);
    songsHeadingSlot_ = {.box = slotBox(header)};
    layout->addWidget(songsHeadingSlot_.box);
    if (resource && resource->id.kind == ResourceKind::album) {
        albumRows_ = new AlbumTrackRows(
            AlbumTrackRows::Parts{
                .models = parts_.page.songs, .marquee = parts_.page.marquee, .artwork = parts_.page.artwork},
            header);
        albumRows_->hide();
        layout->addWidget(albumRows_);
    }
    return header;
}

QWidget* BrowseContent::buildFooter() {
    if (state_.page == BrowsePageState::Page::localPlaylist && playlist_) return playlist_->makeFooter();
    if (state_.page != BrowsePageState::Page::browse) return nullptr;
    auto* footer = new QWidget;
    QVBoxLayout* layout = browseColumn(footer, PageScrollArea::spacing);
    OpenPage& page = parts_.page.navigation.page();
    if (state_.artistCatalog) {
        artistCatalog_ = new ArtistCatalogContent(
            ArtistCatalogContent::Parts{.page = page,
                                        .actions = parts_.actions,
                                        .cards = cards_,
                                        .executor = parts_.page.executor,
                                        .clock = PageClock{parts_.page.clock, parts_.page.executor},
                                        .artwork = parts_.page.artwork},
            footer);
        layout->addWidget(artistCatalog_);
    }
    similarSlot_ = {.box = slotBox(footer)};
    layout->addWidget(similarSlot_.box);
    loadMore_ = new LoadMoreControl(tr("Load more"), std::nullopt, Qt::AlignHCenter,
                                    PageClock{parts_.page.clock, parts_.page.executor}, footer);
    loadMore_->hide();
    connect(loadMore_, &LoadMoreControl::requested, this, &BrowseContent::loadMoreClicked);
    layout->addWidget(loadMore_);
    emptySlot_ = {.box = slotBox(footer)};
    layout->addWidget(emptySlot_.box);
    return footer;
}

void BrowseContent::build() {
    // What the old page showed goes with it; the sources go last, after the views that read them.
    for (QPointer<QWidget>* block : {&noticesBox_, &connectCard_, &availability_, &gridSlot_}) *block = nullptr;
    for (FilledSlot* slot : {&playlistSlot_, &songsHeadingSlot_, &similarSlot_, &emptySlot_}) *slot = {};
    detailHeader_ = nullptr;
    collectionBar_ = nullptr;
    ownFilterBar_ = nullptr;
    loadNotice_ = nullptr;
    loadMore_ = nullptr;
    albumRows_ = nullptr;
    home_ = nullptr;
    explore_ = nullptr;
    artistCatalog_ = nullptr;
    searchStatus_ = nullptr;
    parkKeptBlocks();
    std::unique_ptr<SongsBody> oldBody = std::move(songsBody_);
    QPointer<TrackListView> oldList = songList_;
    QPointer<ResourceGridView> oldGrid = grid_;
    auto oldTracks = std::move(trackSource_);
    auto oldResources = std::move(resourceSource_);
    scroll_->setPage(nullptr, nullptr, nullptr, false);
    delete oldList.data();
    delete oldGrid.data();
    songList_ = nullptr;
    grid_ = nullptr;
    gridIsBody_ = false;

    const auto& playlistID = parts_.page.navigation.page().currentPlaylistID();
    if (state_.page != BrowsePageState::Page::localPlaylist || !playlistID) {
        playlist_.reset();
    } else if (!playlist_ || playlist_->playlistID() != *playlistID) {
        playlist_.reset();
        playlist_ = std::make_unique<LocalPlaylistContent>(
            parts_.page,
            *playlistID);
    }

    QWidget* header = buildHeader();
    ScrollBody* body = playlist_ ? playlist_->body() : nullptr;
    scroll_->setPage(header, body, buildFooter(), true);
}

void BrowseContent::placeBody() {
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
        // The grid was the long list; songs follow it now, so it becomes a block of the header.
        if (grid_ && gridIsBody_) {
            QPointer<ResourceGridView> old = grid_;
            scroll_->setPage(scroll_->header(), songsBody_.get(), scroll_->footer(), false);
            delete old.data();
            grid_ = nullptr;
            gridIsBody_ = false;
        }
    }
    if (songsBody_ && songsBody_->shown != state_.songs) {
        songsBody_->shown = state_.songs;
        scroll_->relayout();
    }
    if (state_.resourceGrid && !grid_) {
        if (!resourceSource_) {
            resourceSource_ = std::make_unique<BrowseResourceSource>(parts_.page.navigation.list(), page);
        }
        const int cardWidth = ResourceCardLayout::of(*this).cardWidth();
        if (caseImage_.isNull() || caseImage_.devicePixelRatio() != devicePixelRatioF() ||
            caseImage_.deviceIndependentSize().width() != cardWidth) {
            caseImage_ = AlbumCaseOverlay::rendered(cardWidth, devicePixelRatioF());
        }
        grid_ = new ResourceGridView(ResourceGridView::Parts{.source = *resourceSource_,
                                                             .actions = cards_,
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
    ScrollBody* body = songsBody_ ? static_cast<ScrollBody*>(songsBody_.get())
                                  : (grid_ && gridIsBody_ ? static_cast<ScrollBody*>(grid_.data()) : nullptr);
    if (body && body != scroll_->body()) scroll_->setPage(scroll_->header(), body, scroll_->footer(), false);
}

std::string BrowseContent::emptyStateKey() const {
    std::string key = std::to_string(int(state_.empty));
    if (state_.empty == BrowsePageState::Empty::importCard) {
        // The card's button speaks of access while it is missing, so a grant makes it again.
        if (auto prompt = parts_.actions.drawnPrompt(parts_.page.navigation.list().importPrompt())) {
            key += "|card" + std::to_string(int(*prompt));
        }
        key += parts_.page.access.isAuthorized() ? "|1" : "|0";
    }
    return key;
}

void BrowseContent::applyBrowseBlocks() {
    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    const auto& resource = page.currentResource();
    const bool album = resource && resource->id.kind == ResourceKind::album;
    if (ownFilterBar_) ownFilterBar_->setVisible(state_.bar == BrowsePageState::Bar::filterBar);
    if (loadNotice_) loadNotice_->setVisible(state_.loadNotice);
    if (loadMore_) loadMore_->setVisible(state_.loadMore);

    const auto limit = std::max<std::int64_t>(list.browseLimit(), 0);
    const auto shownPlaylists = std::min<std::size_t>(list.localPlaylists().size(), std::size_t(limit));
    fill(playlistSlot_, state_.playlistList,
         std::to_string(parts_.page.navigation.browseCache().revisions.playlists) + "|" +
             std::to_string(shownPlaylists),
         [this](QWidget* parent) { return playlistList(parent); });
    fill(songsHeadingSlot_, state_.songs && (state_.songsHeading || album), state_.songsTitle.toStdString(),
         [this](QWidget* parent) {
             return new SessionContentSectionHeader(state_.songsTitle, std::nullopt, {}, parent);
         });
    if (albumRows_) albumRows_->setVisible(state_.songs);
    const auto& detail = page.resourceDetail();
    std::string related;
    if (detail) {
        for (const MusicResource& artist : detail->relatedArtists) related += artist.id.rawValue + "|";
    }
    fill(similarSlot_, state_.similarArtists && detail, related, [this](QWidget* parent) -> QWidget* {
        const auto& shown = parts_.page.navigation.page().resourceDetail();
        if (!shown) return nullptr;
        return ResourceShelf::make(tr("Similar artists"), shown->relatedArtists, std::nullopt, cards_,
                                   parts_.page.artwork, parent);
    });
    fill(emptySlot_, state_.emptyState, emptyStateKey(), [this](QWidget* parent) { return emptyState(parent); });
    placeBody();
}

PageLoad BrowseContent::loadMoreLoad() {
    return parts_.page.navigation.canLoadMore() ? parts_.search.more() : PageLoad::ready();
}

void BrowseContent::loadMoreClicked() {
    const PageLoad load = loadMoreLoad();
    if (load.needsAuthorization()) {
        parts_.actions.requestAuthorization();
        return;
    }
    parts_.page.navigation.loadMore();
}

void BrowseContent::applyState() {
    OpenPage& page = parts_.page.navigation.page();
    BrowseList& list = parts_.page.navigation.list();
    const auto& resource = page.currentResource();
    applyNotices();
    if (state_.page == BrowsePageState::Page::browse) applyBrowseBlocks();
    if (detailHeader_ && resource) detailHeader_->apply(*resource, page.resourceDetail(), page.load());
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
        if (detailHeader_) detailHeader_->actions().apply(actions);
        if (collectionBar_) collectionBar_->actions().apply(actions);
    }
    if (CollectionFilterBar* bar = filterBar()) {
        bar->setFilter(QString::fromStdString(list.browseFilter()));
        if (state_.counts) {
            bar->setCounts(list.visibleCount(), state_.totalRows);
        } else {
            bar->clearCounts();
        }
        bar->setSort(list.collectionSort());
    }
    if (loadNotice_) loadNotice_->setLoad(page.load());
    if (loadMore_) loadMore_->setLoad(loadMoreLoad());
    if (searchStatus_) {
        const PageLoad::Case load = page.load().kind();
        const bool shows = load != PageLoad::Case::failed && load != PageLoad::Case::loading &&
                           load != PageLoad::Case::slow;
        const QString loaded = ResourceShelf::loadedText(std::int64_t(state_.totalRows), locale());
        const QString more = parts_.search.canLoadMore() ? tr("More results are available.") : QString();
        auto* status = static_cast<QLabel*>(searchStatus_.data());
        status->setText(more.isEmpty() ? loaded : loaded + QStringLiteral("   ") + more);
        // The gap is drawn room; a reader hears two sentences.
        status->setAccessibleName(more.isEmpty() ? loaded : loaded + QStringLiteral(". ") + more);
        searchStatus_->setVisible(shows);
    }
    if (heading_ && headingShown_) {
        heading_->setUnidentifiedSongs(state_.unidentifiedArtistsButton
                                           ? std::optional(parts_.library.artistCredits().unidentifiedTracks.size())
                                           : std::nullopt);
    }
    if (songList_) songList_->refresh();
    if (grid_) grid_->refresh();
    if (albumRows_) albumRows_->setSections(list.discSections(), list.hasMultipleDiscs());
    if (home_) home_->refresh();
    if (playlist_) playlist_->apply();
    if (artistCatalog_) artistCatalog_->refresh();
}

}  // namespace lorvane
