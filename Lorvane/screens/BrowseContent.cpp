// The page switch: the notices above every page, which page shows, and its blocks in the scroll area.
#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/screens/StartSettled.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "Lorvane/pages/ConnectCard.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/tracks/PlaybackAvailabilityNotice.h"

namespace lorvane {


BrowseContent::BrowseContent(Parts parts, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      cards_(parts.page.navigation, parts.page.collections, parts.page.userData, parts.page.executor, this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new PageScrollArea(this);
    // Keys whose control the page hides or rebuilds wait on the pane, never on the window's chain.
    KeyRegion::mark(*scroll_);
    layout->addWidget(scroll_);
    top_ = new QWidget(scroll_->viewport());
    auto* column = new QVBoxLayout(top_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(PageScrollArea::spacing);
    noticesBox_ = new QWidget(top_);
    (new QVBoxLayout(noticesBox_))->setContentsMargins(0, 0, 0, 0);
    // Hidden until a notice shows; hidden blocks take no room and no spacing in the column.
    noticesBox_->hide();
    column->addWidget(noticesBox_);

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
    for (auto signal : {&UserData::snapshotChanged, &UserData::readingStoreChanged, &UserData::readingPreviewChanged}) {
        connect(&parts_.page.userData, signal, this, schedule);
    }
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
    // The pages' lists read their sources while they go, and home and Explore read the pane's
    // card actions, which go before the pane's children.
    scroll_->showPage(nullptr, nullptr, nullptr, true);
    shown_ = nullptr;
    browse_.reset();
    playlist_.reset();
    delete home_.data();
    delete explore_.data();
    delete scroll_;
}

ContentPaneState::Inputs BrowseContent::inputs() {
    OpenPage& page = parts_.page.navigation.page();
    const UserSnapshot& snapshot = parts_.page.userData.snapshot();
    const auto& playlistID = page.currentPlaylistID();
    const bool storedPlaylist =
        playlistID && std::any_of(snapshot.playlists.begin(), snapshot.playlists.end(),
                                  [&](const LocalPlaylist& playlist) { return playlist.id == *playlistID; });
    return ContentPaneState::Inputs{
        .isSettled = startSettled(parts_.page.userData, parts_.page.access),
        .isAuthorized = parts_.page.access.isAuthorized(),
        .canPlay = parts_.page.access.canPlay(),
        .isExploring = parts_.explore.isExploring(),
        .opensStoredPlaylist = storedPlaylist,
        .isHome = page.isHome(),
        // A prompt whose card no page draws must not take the connect card's place.
        .importPrompt = drawnPrompt(parts_.cards, parts_.page.navigation.list()),
    };
}

BrowseContent::PageKey BrowseContent::pageKey(const ContentPaneState& s) const {
    // The Explore page is one block over its model, whatever section or entry it shows.
    return {.page = s.page,
            .scope = s.page == ContentPaneState::Page::explore ? std::string("explore")
                                                               : parts_.page.navigation.page().scope()};
}

void BrowseContent::refresh() {
    state_ = ContentPaneState::of(inputs());
    PageKey key = pageKey(state_);
    if (key_ == key) {
        applyState();
        scroll_->orderTabStops();
        return;
    }
    key_ = std::move(key);
    // The old page's widgets hide now: the pane holds the keys while the page changes, and gives
    // them to the new page's chosen control once it can be used (an album's Play shows when the
    // page's reads end), to its first control meanwhile.
    QWidget* focused = window()->focusWidget();
    const bool keysInPage = focused != nullptr && (focused == this || isAncestorOf(focused));
    if (keysInPage) KeyRegion::handTo(*scroll_);
    // The old page's list and footer leave the area before the old page lets its blocks go.
    scroll_->showPage(top_, nullptr, nullptr, true);
    if (shown_) shown_->close();
    switchTo(pageFor(state_));
    applyState();
    scroll_->orderTabStops();
    if (CollectionFilterBar* bar = shown_ ? shown_->filterBar() : nullptr;
        bar && focusesFilter_ && state_.page == ContentPaneState::Page::browse) {
        focusesFilter_ = false;
        bar->field()->setFocus(Qt::OtherFocusReason);
    } else if (keysInPage) {
        KeyRegion::handTo(*scroll_, shown_ ? shown_->keysOnOpen() : nullptr);
    }
}

ContentPage& BrowseContent::pageFor(const ContentPaneState& state) {
    using Page = ContentPaneState::Page;
    // A playlist's page goes when another page or playlist opens; it starts anew when reopened.
    const auto& playlistID = parts_.page.navigation.page().currentPlaylistID();
    if (playlist_ && (state.page != Page::localPlaylist || playlist_->playlistID() != *playlistID)) {
        if (shown_ == playlist_.get()) shown_ = nullptr;
        playlist_.reset();
    }
    switch (state.page) {
        case Page::home:
            if (!home_) {
                home_ = new HomeContent(HomeContent::Parts{.navigation = parts_.page.navigation,
                                                               .library = parts_.library,
                                                               .userData = parts_.page.userData,
                                                               .access = parts_.page.access,
                                                               .cards = cards_,
                                                               .collections = parts_.page.collections,
                                                               .songs = parts_.page.songs,
                                                               .actions = parts_.actions,
                                                               .paneCards = parts_.cards,
                                                               .executor = parts_.page.executor,
                                                               .clock = parts_.page.clock,
                                                               .artwork = parts_.page.artwork,
                                                               .state = parts_.page.state,
                                                               .drops = parts_.page.drops,
                                                               .discovery = parts_.discovery},
                                            top_);
                connect(home_, &HomeContent::libraryOpened, this, [this] { focusesFilter_ = true; });
                place(*home_);
            }
            return *home_;
        case Page::explore:
            if (!explore_) {
                explore_ = new CatalogExploreContent(
                    CatalogExploreContent::Parts{.explore = parts_.explore,
                                                 .actions = parts_.actions,
                                                 .cards = cards_,
                                                 .songs = parts_.page.songs,
                                                 .executor = parts_.page.executor,
                                                 .clock = PageClock{parts_.page.clock, parts_.page.executor},
                                                 .artwork = parts_.page.artwork,
                                                 .marquee = parts_.page.marquee},
                    top_);
                place(*explore_);
            }
            return *explore_;
        case Page::localPlaylist:
            if (!playlist_) {
                playlist_ = std::make_unique<LocalPlaylistContent>(parts_.page, *playlistID);
                place(*playlist_);
            }
            return *playlist_;
        case Page::browse: break;
    }
    if (!browse_) {
        browse_ = std::make_unique<BrowsePage>(BrowsePage::Parts{.page = parts_.page,
                                                                 .search = parts_.search,
                                                                 .library = parts_.library,
                                                                 .actions = parts_.actions,
                                                                 .cards = cards_,
                                                                 .paneCards = parts_.cards});
        place(*browse_);
    }
    return *browse_;
}

void BrowseContent::place(ContentPage& page) {
    page.pageHeader()->hide();
    static_cast<QVBoxLayout*>(top_->layout())->addWidget(page.pageHeader());
}

void BrowseContent::switchTo(ContentPage& page) {
    for (ContentPage* kept : std::initializer_list<ContentPage*>{home_.data(), explore_.data(), browse_.get(),
                                                                  playlist_.get()}) {
        // The shown page's too: blocks a page builds into a hidden header show with it at once.
        if (kept) kept->pageHeader()->hide();
    }
    shown_ = &page;
    page.open();
    page.pageHeader()->show();
    scroll_->showPage(top_, page.body(), page.pageFooter(), true);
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

void BrowseContent::applyState() {
    applyNotices();
    if (!shown_) return;
    shown_->refresh();
    // A list that appears once there are rows for it joins the page under the same scroll.
    if (shown_->body() != scroll_->body() || shown_->pageFooter() != scroll_->footer()) {
        scroll_->showPage(top_, shown_->body(), shown_->pageFooter(), false);
    }
    // What the refresh changed stands where it will before anything is painted: the song list's
    // rows (which count in the page's height only while it shows, and which no layout of a block
    // tells the page) and the blocks' own changes, however deep inside them.
    scroll_->layOutNow();
}

}  // namespace lorvane
