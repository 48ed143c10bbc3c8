// The home page's blocks.
#include "Lorvane/screens/HomeContent.h"

#include "Lorvane/views/ItemIdentity.h"
#include "Lorvane/views/KeyRegion.h"

#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/ActionBesideTitle.h"
#include "Lorvane/pages/AdaptiveColumnsLayout.h"
#include "Lorvane/screens/ImportCardView.h"
#include "Lorvane/screens/StartSettled.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/pages/FirstFitLayout.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ResourceShelf.h"
#include "Lorvane/pages/TabOrder.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/tracks/MusicDropTarget.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/ElidingLabel.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneAsync/Spawn.h"
#include "TamselUI/Labels.h"
#include "TamselUI/SymbolView.h"

namespace lorvane {

// The home songs, read from the browse list's home selection every time.
class HomeContent::HomeTrackSource final : public TrackListSource {
public:
    explicit HomeTrackSource(BrowseList& list) : list_(list) {}
    // The derivation is a running hash of the track ids in order, so swapping two songs changes it
    // though the count stays: ids hashing to a and b give 31a + b one way and 31b + a the other.
    // Overflow wraps harmlessly in unsigned arithmetic. Other details of a song, such as its
    // title, do not enter into it.
    RevisionListModel::Shape shape() override {
        const auto& tracks = list_.home().tracks;
        std::uint64_t derivation = 0;
        for (const Track& track : tracks) derivation = derivation * 31 + std::hash<std::string>{}(track.id.rawValue);
        return {derivation, int(tracks.size())};
    }
    // The reference points into the list's current home selection. `row` must be below the count
    // last given by `shape()`, and the reference should not be kept past a change of that
    // selection.
    const Track& track(int row) override { return list_.home().tracks[std::size_t(row)]; }
    std::optional<UUID> occurrence(int) override { return std::nullopt; }

private:
    BrowseList& list_;
};

namespace {

// Local playlists as cards: a click opens the playlist's page; they take no pins.
class LocalPlaylistCards final : public ResourceCardActions {
public:
    LocalPlaylistCards(Navigation& navigation, QObject* parent) : ResourceCardActions(parent), navigation_(navigation) {}
    // The cards carry the playlist's UUID as text in their resource id, as `fillPlaylists` writes
    // it. An id that does not parse opens nothing.
    void open(const MusicResource& resource) override {
        if (auto id = UUID::parse(resource.id.rawValue)) navigation_.openPlaylist(*id);
    }
    void togglePin(const MusicResource&) override {}
    bool isPinned(const ResourceID&) const override { return false; }
    bool pins() const override { return false; }

private:
    Navigation& navigation_;
};

// Shared by the title row and `ActionBesideTitle`, so the gap laid out and the gap reckoned with
// stay the same.
constexpr int headerActionSpacing = 16;

// A pinned row's artwork and pin are sized at the default text size: they grow as its title does.
void followPinnedRowGlyphs(QLabel* title, ArtworkView* artwork, tamsel::SymbolView* pin) {
    constexpr int artworkSize = 32;
    const auto fit = [title, artwork, pin] {
        // The scale is the title's actual font against the default `title3` font. At 1.5 the
        // artwork becomes 48 instead of 32, and the pin's font grows by the same factor.
        const double scale = TextScale::of(title->font(), tamsel::textStyleFont(tamsel::TextStyle::title3));
        if (artwork->pointSize() != artworkSize * scale) artwork->setPointSize(artworkSize * scale);
        pin->setSymbolFont(tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal, scale));
    };
    // Sized once now, since following the font covers later changes. The lambda holds plain
    // pointers, which is sound while title, artwork and pin are children of one row and go
    // together.
    fit();
    FontFollower::follow(title, fit);
}

}  // namespace

// The order of the `build` calls is the order of the blocks down the page. `refresh()` comes last
// because its `fill` steps use widgets made by all of them.
HomeContent::HomeContent(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    column_ = PageColumn::on(this, 24);
    buildHeader();
    buildPinned();
    if (parts_.discovery) {
        discovery_ = new DiscoveryHomeSection(
            DiscoveryHomeSection::Parts{.discovery = *parts_.discovery, .cards = parts_.cards, .artwork = parts_.artwork},
            this);
        column_->addWidget(discovery_);
    }
    buildPlaylists();
    buildRecent();
    buildFavorites();
    empty_ = new ContentUnavailable(tr("Your music starts here"), QStringLiteral("music.note.house"), {}, {}, this);
    column_->addWidget(empty_);
    refresh();
}

// The song list goes before the source it reads.
HomeContent::~HomeContent() { delete songs_.data(); }

// Answers from the state of the last refresh: null when the header is hidden or offers no action,
// although the button itself exists throughout.
SessionButton* HomeContent::headerAction() const {
    return state_.header && state_.action != HomePageState::HeaderAction::none ? headerAction_ : nullptr;
}

// The labels stand in the order songs, albums, artists, playlists, so index 2 is the number of
// artists.
QLabel* HomeContent::countLabel(int index) const {
    return state_.header && index < counts_.size() ? counts_.at(index) : nullptr;
}

// Gathers what `HomePageState` decides from, read anew at each call. Without an `AppState` the
// launch sync counts as settled, so the page does not wait for something that cannot report.
HomePageState::Inputs HomeContent::inputs() {
    BrowseList& list = parts_.navigation.list();
    const HomeSelection& home = list.home();
    return {.isSettled = startSettled(parts_.userData, parts_.access),
            .showsListeningHistoryNotice = list.showsListeningHistoryNotice(),
            .isLaunchSyncSettled = !parts_.state || parts_.state->isLaunchSyncSettled(),
            .importPrompt = drawnPrompt(parts_.paneCards, parts_.navigation.list()),
            .isLibraryStart = list.isLibraryStart(),
            .hasImportedLibrary = parts_.library.hasImportedLibrary(),
            .isSyncing = parts_.library.isSyncing(),
            .isAuthorized = parts_.access.isAuthorized(),
            .load = parts_.navigation.page().load(),
            .pins = home.pins.size(),
            .playlists = home.playlists.size(),
            .recent = home.recent.size(),
            .tracks = home.tracks.size()};
}

// The state is worked out first, because the steps after it read `state_` and not the models'
// conditions. Widgets are kept and updated in place, so calling this often does not rebuild the
// page.
void HomeContent::refresh() {
    state_ = HomePageState::of(inputs());
    fillNotice();
    fillImportCard();
    fillHeader();
    fillPins();
    fillPlaylists();
    fillRecent();
    favorites_->setVisible(state_.favorites);
    empty_->setDescription(state_.emptyDescription);
    empty_->setVisible(state_.emptyState);
    if (discovery_) discovery_->refresh();
    if (songs_) songs_->refresh();
}

// Takes the same steps in the same order as the header's "Open library", but shows the whole
// collection instead of its songs.
void HomeContent::showAll(BrowseCollection collection) {
    parts_.navigation.remember(true);
    parts_.navigation.leaveSearch();
    parts_.navigation.showBrowse(collection, BrowseCategory::all);
}

// The notice is made when first wanted and deleted when no longer so. Deleting it empties the
// guarded pointer, which lets a later refresh make a new one. Without pane cards there is nothing
// to build it from, and the page goes without.
void HomeContent::fillNotice() {
    if (state_.listeningHistoryNotice && !notice_) {
        if (parts_.paneCards) notice_ = new ListeningHistoryNotice(parts_.paneCards->listeningHistory, this);
        if (notice_) column_->insertWidget(0, notice_);
    } else if (!state_.listeningHistoryNotice) {
        delete notice_.data();
    }
}

void HomeContent::fillImportCard() {
    // The prompt is asked for again because the state holds just the decision to show a card, not
    // the card's contents.
    const std::optional<LibraryImportCard> prompt =
        state_.importCard ? drawnPrompt(parts_.paneCards, parts_.navigation.list()) : std::nullopt;
    if (prompt) {
        // The card follows the import from one face to the next.
        if (importCard_) {
            importCard_->setCard(*prompt);
        } else {
            importCard_ = new ImportCardView(parts_.paneCards->importCard, parts_.actions, *prompt, this);
            connect(importCard_, &ImportCardView::searchRequested, this, [this] { parts_.actions.focusSearch(); });
            // Placed directly above the header, wherever that stands by now. With the notice going
            // in at position 0, the order is notice, card, header, whichever of the two came
            // first.
            column_->insertWidget(column_->indexOf(header_), importCard_);
        }
    }
    // Without a prompt the card is hidden and kept, unlike the notice, and shows again with
    // `setCard` when a prompt returns.
    if (importCard_) importCard_->setVisible(prompt.has_value());
}

void HomeContent::buildHeader() {
    header_ = new QWidget(this);
    QVBoxLayout* layout = PageColumn::on(header_, 8);
    auto* titleRow = new QHBoxLayout;
    QLabel* title = PageText::pageTitle(tr("Your music, your pace."), header_);
    titleRow->addWidget(title, 0, Qt::AlignBottom);
    titleRow->addSpacing(headerActionSpacing);
    titleRow->addStretch(1);
    headerAction_ = new SessionButton({}, SessionButton::Style::action, {}, header_);
    // One button serves both actions, so the handler looks at `state_.action` at the time of the
    // click. Importing leaves the page where it is, while opening the library moves away and then
    // emits `libraryOpened`.
    connect(headerAction_, &QAbstractButton::clicked, this, [this] {
        if (state_.action == HomePageState::HeaderAction::importLibrary) {
            parts_.library.startImport();
            return;
        }
        parts_.navigation.remember(true);
        parts_.navigation.leaveSearch();
        parts_.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
        emit libraryOpened();
    });
    titleRow->addWidget(headerAction_, 0, Qt::AlignBottom);
    actionFit_ = new ActionBesideTitle(header_, titleRow, title, headerAction_, headerActionSpacing);
    layout->addLayout(titleRow);
    subtitle_ = PageText::status({}, header_);
    layout->addWidget(subtitle_);
    // One row of counts while it fits the width, else one count under another.
    auto* countsBox = new QWidget(header_);
    auto* countsLayout = new FirstFitLayout({.across = 16, .down = 8}, countsBox);
    // Four pairs of number and word. `fillHeader` fills them by index, so this count and its table
    // of items must change together.
    for (int i = 0; i < 4; ++i) {
        auto* count = new QWidget(countsBox);
        auto* pair = new QHBoxLayout(count);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(8);
        QLabel* value = PageText::label({}, tamsel::TextStyle::body, QFont::DemiBold, SessionColors::brightText, count);
        pair->addWidget(value);
        QLabel* word = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, count);
        pair->addWidget(word);
        countsLayout->addWidget(count);
        counts_ << value;
        countWords_ << word;
    }
    layout->addWidget(countsBox);
    column_->addWidget(header_);
}

void HomeContent::fillHeader() {
    header_->setVisible(state_.header);
    // A hidden header keeps its old texts. They are brought up to date by the refresh that shows
    // it again.
    if (!state_.header) return;
    using Action = HomePageState::HeaderAction;
    if (state_.action != Action::none) {
        const bool opens = state_.action == Action::openLibrary;
        const QString text = opens ? tr("Open library") : tr("Import library");
        headerAction_->setText(text);
        headerAction_->setAccessibleName(text);
        headerAction_->setSymbol(opens ? QStringLiteral("music.note.list") : QStringLiteral("square.and.arrow.down"));
        // Opening the library is possible at any time the button shows; importing depends on what
        // the state allows.
        headerAction_->setEnabled(opens || state_.actionEnabled);
    }
    headerAction_->setVisible(state_.action != Action::none);
    // Comes after the button's text, symbol and visibility have changed, since these decide how
    // much room it needs beside the title.
    actionFit_->fit();
    subtitle_->setText(state_.subtitle);
    const HomePageState::Counts counts = HomePageState::countsOf(parts_.userData.snapshot());
    // The word is chosen by the number: 1 goes with "Song", 3 with "Songs". The order matches the
    // labels made in `buildHeader`.
    const std::pair<std::size_t, QString> items[] = {
        {counts.songs, countedWord(std::int64_t(counts.songs), "Song", "Songs")},
        {counts.albums, countedWord(std::int64_t(counts.albums), "Album", "Albums")},
        {counts.artists, countedWord(std::int64_t(counts.artists), "Artist", "Artists")},
        {counts.playlists, countedWord(std::int64_t(counts.playlists), "Playlist", "Playlists")}};
    for (int i = 0; i < 4; ++i) {
        const auto& [number, label] = items[i];
        const QString value = locale().toString(qulonglong(number));
        counts_[i]->setText(value);
        // Number and word are two labels, so the number's accessible name joins them: "3 Songs"
        // instead of a bare "3".
        counts_[i]->setAccessibleName(value + QLatin1Char(' ') + label);
        countWords_[i]->setText(label);
    }
}

void HomeContent::buildPinned() {
    pinGrid_ = new QWidget;
    new AdaptiveColumnsLayout({.minimumColumnWidth = pinnedColumnWidth, .columnSpacing = 16, .rowSpacing = 16}, pinGrid_);
    pinned_ = new SessionHomeSection(tr("Pinned"), SessionContentMetrics::ContentKind::cards,
                                     [this] { showAll(BrowseCollection::pins); }, pinGrid_, this);
    column_->addWidget(pinned_);
}

// Makes an empty row at the end of the grid. Title, artwork and accessible name come from
// `fillPins`, which also appends the row to `pinRows_`; until then the row stands for no pin.
SessionButton* HomeContent::pinRow() {
    // Tabbing follows the order of the rows: a new one goes after the last row, the first one
    // after the grid itself.
    QWidget* before = pinRows_.isEmpty() ? static_cast<QWidget*>(pinGrid_) : pinRows_.last();
    auto* row = new SessionButton({}, SessionButton::Style::pinned, {}, pinGrid_);
    TabOrder::placeAfter(*before, *row);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 8, 8, 8);
    rowLayout->setSpacing(8);
    auto* art = new ArtworkView(parts_.artwork, 32, {}, row);
    rowLayout->addWidget(art);
    // One line: where the column cannot hold it (a larger text size) it ends in an ellipsis.
    auto* title = new ElidingLabel(row);
    title->setFont(tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Normal));
    tamsel::setLabelColor(title, QColor(SessionColors::brightText));
    // With an ignored width hint a long title cannot widen its column. It takes the room that is
    // left and is cut short there.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rowLayout->addWidget(title, 1);
    auto* pin = new tamsel::SymbolView(QStringLiteral("pin.fill"),
                                       tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal),
                                       QColor(173, 177, 190), row);
    rowLayout->addWidget(pin);
    followPinnedRowGlyphs(title, art, pin);
    // Artwork, title and pin let the mouse through, so a click anywhere on them reaches the button
    // beneath.
    for (QWidget* child : row->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The 32 of the artwork with margins of 8 above and below. As a minimum it still lets larger
    // text make the row taller.
    row->setMinimumHeight(48);
    row->setMinimumWidth(pinnedColumnWidth);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row reads the pin it shows when used: a refresh gives it another.
    auto shown = [this, row]() -> std::optional<MusicResource> {
        // `pinRows_` and `pinResources_` run in parallel, index by index. A row not in the list
        // gives -1, which becomes a huge unsigned number, fails the range check and yields no
        // resource.
        const auto index = std::size_t(pinRows_.indexOf(row));
        return index < pinResources_.size() ? std::optional(pinResources_[index]) : std::nullopt;
    };
    connect(row, &QAbstractButton::clicked, this, [this, shown] {
        if (auto resource = shown()) async::spawn(parts_.executor, parts_.navigation.open(*resource));
    });
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, shown](const QPoint& at) {
        const auto resource = shown();
        if (!resource) return;
        // The menu deletes itself on closing, since `popup` returns at once and no code here waits
        // for it. As a child of the row it also goes if the row is deleted first.
        auto* menu = new QMenu(row);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* unpin = menu->addAction(tr("Unpin"));
        // The resource is copied into the handler: a refresh while the menu is open may give the
        // row another pin, and the choice must still apply to the one it was opened for.
        connect(unpin, &QAction::triggered, this, [this, resource = *resource] { parts_.collections.togglePin(resource); });
        menu->popup(row->mapToGlobal(at));
    });
    pinGrid_->layout()->addWidget(row);
    // A child added to a parent already on screen starts out hidden, so it is shown here. In a
    // grid not yet visible it appears along with its parent.
    if (pinGrid_->isVisible()) row->show();
    return row;
}

// Rows are matched to pins by position and reused, so a pin that moves is drawn by another row.
// The focus therefore has to be noted by resource before the change and handed on after it.
void HomeContent::fillPins() {
    const auto& pins = parts_.navigation.list().home().pins;
    pinned_->setVisible(state_.pinned);
    // The window's own focus: a row keeps the keys it gets back when the window is activated again.
    const QWidget* held = window()->focusWidget();
    int focused = -1;
    for (int i = 0; i < pinRows_.size(); ++i) {
        if (pinRows_[i] == held) focused = i;
    }
    // Taken before `pinResources_` is replaced, while the index still leads to the pin the row has
    // been showing.
    const std::optional<ResourceID> focusedPin =
        focused >= 0 ? std::optional(pinResources_[std::size_t(focused)].id) : std::nullopt;
    pinResources_.clear();
    for (const PinnedResource& pin : pins) pinResources_.push_back(pin.resource);
    // A row past the pins goes; the keys it held go to the row before it, the pin beside the
    // one that went.
    while (pinRows_.size() > int(pins.size())) {
        SessionButton* row = pinRows_.takeLast();
        // The focus moves before the row is deleted; otherwise Qt would choose the next holder
        // itself, possibly outside the pins.
        if (row == held && !pinRows_.isEmpty()) pinRows_.last()->setFocus(Qt::OtherFocusReason);
        delete row;
    }
    while (pinRows_.size() < int(pins.size())) pinRows_ << pinRow();
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const MusicResource& resource = pins[i].resource;
        SessionButton* row = pinRows_[int(i)];
        const QString title = QString::fromStdString(resource.title);
        auto* art = row->findChild<ArtworkView*>();
        // Artists get a round picture and albums a case. Both are set on every fill, because the
        // row may have shown another kind of pin before.
        art->setShape({.circular = resource.id.kind == ResourceKind::artist,
                       .albumCase = resource.id.kind == ResourceKind::album});
        art->setArtwork(resource.artworkURL, title);
        row->findChild<ElidingLabel*>()->setText(title);
        row->setAccessibleName(title);
        // Two pins of one title are two items to the keys' owner.
        KeyRegion::identify(*row, ItemIdentity::of(resource.id));
    }
    // The keys stay with their pin where other pins came or went before it.
    if (focusedPin) {
        // With A, B, C and the keys on B, a new pin in front puts B in the third row, and the
        // focus goes from index 1 to 2. If B itself was unpinned, nothing matches and the focus
        // stays where it is, now on C. A pin still in its old row needs no call.
        for (std::size_t i = 0; i < pins.size(); ++i) {
            if (pins[i].resource.id == *focusedPin && int(i) != focused) pinRows_[int(i)]->setFocus(Qt::OtherFocusReason);
        }
    }
}

void HomeContent::buildPlaylists() {
    playlistCards_ = new LocalPlaylistCards(parts_.navigation, this);
    const QString title = tr("Your playlists");
    playlistRow_ = ResourceShelf::row(title, {}, *playlistCards_, parts_.artwork, true);
    playlists_ = new SessionHomeSection(title, SessionContentMetrics::ContentKind::cards,
                                        [this] { showAll(BrowseCollection::localPlaylists); }, playlistRow_, this);
    column_->addWidget(playlists_);
}

// Makes the card take songs for the playlist it shows at this moment. The id is fixed in the drop
// target, so a card given another playlist needs a new target. Without drop support, or with an id
// that is no UUID, the card takes none.
void HomeContent::acceptDrops(ResourceCard& card) {
    const auto id = UUID::parse(card.resource().id.rawValue);
    if (!parts_.drops || !id) return;
    AppState* state = parts_.state;
    // The handler captures the state pointer and not this page, and a message is dropped when
    // there is no `AppState` to show it.
    MusicDropTarget::appending(card, *id, *parts_.drops, [state](const QString& message) {
        if (state) state->setErrorMessage(message.toStdString());
    });
}

// Turns the local playlists into resources the shelf can draw, lets the shelf reuse its cards,
// then sets the drop targets right for cards whose playlist changed.
void HomeContent::fillPlaylists() {
    playlists_->setVisible(state_.playlists);
    std::vector<MusicResource> cards;
    for (const LocalPlaylist& playlist : parts_.navigation.list().home().playlists) {
        MusicResource card{.id = ResourceID{playlist.id.uuidString(), ResourceKind::playlist},
                           .title = playlist.name,
                           .subtitle = tr("Local playlist").toStdString()};
        // A card shows its first song's cover: a song dropped into an empty playlist gives it one.
        if (!playlist.entries.empty()) card.artworkURL = playlist.entries.front().track.artworkURL;
        cards.push_back(std::move(card));
    }
    // Notes which playlist each card showed before the fill. The pointers are guarded because the
    // shelf may delete cards it no longer needs, and such an entry then reads as null.
    std::vector<std::pair<QPointer<ResourceCard>, ResourceID>> before;
    for (ResourceCard* card : playlistRow_->findChildren<ResourceCard*>()) before.emplace_back(card, card->resource().id);
    for (ResourceCard* card : ResourceShelf::fill(playlistRow_, cards, *playlistCards_, parts_.artwork)) acceptDrops(*card);
    // A card that shows another playlist now takes drops for that one.
    for (const auto& [card, id] : before) {
        // Passes over cards that are gone and cards still showing the same playlist, whose drop
        // target remains right.
        if (!card || card->resource().id == id) continue;
        // The old target goes first, as it would append to the former playlist. The search stops
        // at direct children, so nothing deeper in the card is touched.
        delete card->findChild<MusicDropTarget*>(QString(), Qt::FindDirectChildrenOnly);
        acceptDrops(*card);
    }
}

// Notice and shelf share one content widget, so the section can show the state of the load even
// while there are no cards.
void HomeContent::buildRecent() {
    auto* content = new QWidget;
    QVBoxLayout* layout = PageColumn::on(content, 16);
    recentNotice_ = new PageLoadNotice(PageClock{parts_.clock, parts_.executor}, content);
    // The load is read when retry is pressed, so the retry concerns the page's load at that time
    // and not the one at building.
    connect(recentNotice_, &PageLoadNotice::retryRequested, this,
            [this] { parts_.actions.retryPage(parts_.navigation.page().load()); });
    layout->addWidget(recentNotice_);
    const QString title = tr("Recently played on Apple Music");
    recentRow_ = ResourceShelf::row(title, {}, parts_.cards, parts_.artwork, true, content);
    layout->addWidget(recentRow_);
    recent_ = new SessionContentSection(title, std::nullopt,
                                        SessionContentMetrics::ContentKind::cards,
                                        [this] { showAll(BrowseCollection::recent); }, content, this);
    column_->addWidget(recent_);
}

void HomeContent::fillRecent() {
    recent_->setVisible(state_.recent);
    const auto& recent = parts_.navigation.list().home().recent;
    recentNotice_->setVisible(state_.recentNotice);
    if (state_.recentNotice) recentNotice_->setLoad(parts_.navigation.page().load());
    ResourceShelf::fill(recentRow_, recent, parts_.cards, parts_.artwork);
    // An empty shelf is hidden by itself, which leaves the notice alone in the section instead of
    // a blank row under it.
    recentRow_->setVisible(!recent.empty());
    recent_->header()->showAllButton()->setVisible(state_.recentShowAll);
}

void HomeContent::buildFavorites() {
    // The source must exist before the list view, which is built with a reference to it and reads
    // songs through it for as long as it lives.
    trackSource_ = std::make_unique<HomeTrackSource>(parts_.navigation.list());
    songs_ = new TrackListView(TrackListView::Parts{.source = *trackSource_, .models = parts_.songs,
                                                    .artwork = parts_.artwork},
                               {.showsTrackNumber = false, .drawsSelectionSurface = true, .isEmbedded = false});
    favorites_ = new SessionHomeSection(tr("From your favorites and history"),
                                        SessionContentMetrics::ContentKind::trackSelection,
                                        [this] { showAll(BrowseCollection::favorites); }, songs_, this);
    column_->addWidget(favorites_);
}

}  // namespace lorvane
