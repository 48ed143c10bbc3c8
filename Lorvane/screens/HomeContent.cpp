// The home page's blocks.
#include "Lorvane/screens/HomeContent.h"

#include "Lorvane/pages/ActionBesideTitle.h"
#include "Lorvane/pages/AdaptiveColumnsLayout.h"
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
    RevisionListModel::Shape shape() override {
        const auto& tracks = list_.home().tracks;
        std::uint64_t derivation = 0;
        for (const Track& track : tracks) derivation = derivation * 31 + std::hash<std::string>{}(track.id.rawValue);
        return {derivation, int(tracks.size())};
    }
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
    void open(const MusicResource& resource) override {
        if (auto id = UUID::parse(resource.id.rawValue)) navigation_.openPlaylist(*id);
    }
    void togglePin(const MusicResource&) override {}
    bool isPinned(const ResourceID&) const override { return false; }
    bool pins() const override { return false; }

private:
    Navigation& navigation_;
};

constexpr int headerActionSpacing = 16;

QVBoxLayout* homeColumn(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A pinned row's artwork and pin are sized at the default text size: they grow as its title does.
void followPinnedRowGlyphs(QLabel* title, ArtworkView* artwork, tamsel::SymbolView* pin) {
    constexpr int artworkSize = 32;
    const auto fit = [title, artwork, pin] {
        const double scale = TextScale::of(title->font(), tamsel::textStyleFont(tamsel::TextStyle::title3));
        if (artwork->pointSize() != artworkSize * scale) artwork->setPointSize(artworkSize * scale);
        pin->setSymbolFont(tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal, scale));
    };
    fit();
    FontFollower::follow(title, fit);
}

}  // namespace

HomeContent::HomeContent(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    homeColumn(this, 24);
    if (parts_.discovery) {
        discovery_ = new DiscoveryHomeSection(
            DiscoveryHomeSection::Parts{.discovery = *parts_.discovery, .cards = parts_.cards, .artwork = parts_.artwork},
            this);
    }
    refresh();
}

HomeContent::~HomeContent() { delete songs_.data(); }

QLabel* HomeContent::countLabel(int index) const { return index < counts_.size() ? counts_.at(index) : nullptr; }

HomePageState::Inputs HomeContent::inputs() {
    BrowseList& list = parts_.navigation.list();
    const HomeSelection& home = list.home();
    return {.isSettled = startSettled(parts_.userData, parts_.access),
            .showsListeningHistoryNotice = list.showsListeningHistoryNotice(),
            .isLaunchSyncSettled = !parts_.state || parts_.state->isLaunchSyncSettled(),
            .importPrompt = parts_.actions.drawnPrompt(list.importPrompt()),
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

std::string HomeContent::contentKey() {
    const HomeSelection& home = parts_.navigation.list().home();
    std::string key;
    for (bool flag : {state_.listeningHistoryNotice, state_.importCard, state_.header, state_.pinned, state_.playlists, state_.recent,
                      state_.recentShowAll, state_.favorites, state_.emptyState, state_.actionEnabled}) {
        key += flag ? '1' : '0';
    }
    key += std::to_string(int(state_.action));
    if (auto prompt = parts_.actions.drawnPrompt(parts_.navigation.list().importPrompt())) {
        key += "c" + std::to_string(int(*prompt)) + (parts_.access.isAuthorized() ? "a" : "");
    }
    for (const PinnedResource& pin : home.pins) key += "|p" + pin.resource.id.rawValue + pin.resource.title;
    for (const LocalPlaylist& playlist : home.playlists) {
        key += "|l" + playlist.id.uuidString() + playlist.name;
        // A card shows its first song's cover: a song dropped into an empty playlist gives it one.
        if (!playlist.entries.empty() && playlist.entries.front().track.artworkURL) {
            key += " " + playlist.entries.front().track.artworkURL->absoluteString();
        }
    }
    for (const MusicResource& resource : home.recent) key += "|r" + resource.id.rawValue;
    const HomePageState::Counts counts = HomePageState::countsOf(parts_.userData.snapshot());
    key += "|" + std::to_string(counts.songs) + "," + std::to_string(counts.albums) + "," +
           std::to_string(counts.artists) + "," + std::to_string(counts.playlists);
    return key;
}

void HomeContent::refresh() {
    state_ = HomePageState::of(inputs());
    const std::string key = contentKey();
    if (key != key_) {
        key_ = key;
        build();
    }
    if (recentNotice_) recentNotice_->setLoad(parts_.navigation.page().load());
    if (discovery_) discovery_->refresh();
    if (songs_) songs_->refresh();
}

void HomeContent::showAll(BrowseCollection collection) {
    parts_.navigation.remember(true);
    parts_.navigation.leaveSearch();
    parts_.navigation.showBrowse(collection, BrowseCategory::all);
}

QWidget* HomeContent::header() {
    auto* box = new QWidget(this);
    QVBoxLayout* layout = homeColumn(box, 8);
    auto* titleRow = new QHBoxLayout;
    QLabel* title = PageText::pageTitle(tr("Your music, your pace."), box);
    titleRow->addWidget(title, 0, Qt::AlignBottom);
    titleRow->addSpacing(headerActionSpacing);
    titleRow->addStretch(1);
    headerAction_ = nullptr;
    if (state_.action == HomePageState::HeaderAction::openLibrary) {
        headerAction_ = new SessionButton(tr("Open library"), SessionButton::Style::action,
                                          {.symbol = QStringLiteral("music.note.list")}, box);
        connect(headerAction_, &QAbstractButton::clicked, this, [this] {
            parts_.navigation.remember(true);
            parts_.navigation.leaveSearch();
            parts_.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
            emit libraryOpened();
        });
    } else if (state_.action == HomePageState::HeaderAction::importLibrary) {
        headerAction_ = new SessionButton(tr("Import library"), SessionButton::Style::action,
                                          {.symbol = QStringLiteral("square.and.arrow.down")}, box);
        headerAction_->setEnabled(state_.actionEnabled);
        connect(headerAction_, &QAbstractButton::clicked, this, [this] { parts_.library.startImport(); });
    }
    if (headerAction_) {
        titleRow->addWidget(headerAction_, 0, Qt::AlignBottom);
        new ActionBesideTitle(box, titleRow, title, headerAction_, headerActionSpacing);
    }
    layout->addLayout(titleRow);
    layout->addWidget(PageText::status(state_.subtitle, box));
    // One row of counts while it fits the width, else one count under another.
    auto* countsBox = new QWidget(box);
    auto* countsLayout = new FirstFitLayout({.across = 16, .down = 8}, countsBox);
    counts_.clear();
    const HomePageState::Counts counts = HomePageState::countsOf(parts_.userData.snapshot());
    const std::pair<std::size_t, QString> items[] = {
        {counts.songs, countedWord(std::int64_t(counts.songs), "Song", "Songs")},
        {counts.albums, countedWord(std::int64_t(counts.albums), "Album", "Albums")},
        {counts.artists, countedWord(std::int64_t(counts.artists), "Artist", "Artists")},
        {counts.playlists, countedWord(std::int64_t(counts.playlists), "Playlist", "Playlists")}};
    for (const auto& [number, label] : items) {
        auto* count = new QWidget(countsBox);
        auto* pair = new QHBoxLayout(count);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(8);
        QLabel* value = PageText::label(locale().toString(qulonglong(number)), tamsel::TextStyle::body,
                                        QFont::DemiBold, SessionColors::brightText, count);
        value->setAccessibleName(locale().toString(qulonglong(number)) + QLatin1Char(' ') + label);
        pair->addWidget(value);
        pair->addWidget(PageText::label(label, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, count));
        countsLayout->addWidget(count);
        counts_ << value;
    }
    layout->addWidget(countsBox);
    return box;
}

QWidget* HomeContent::pinned() {
    auto* grid = new QWidget;
    auto* layout = new AdaptiveColumnsLayout({.minimumColumnWidth = pinnedColumnWidth, .columnSpacing = 16, .rowSpacing = 16},
                                             grid);
    const auto& pins = parts_.navigation.list().home().pins;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const MusicResource resource = pins[i].resource;
        auto* row = new SessionButton({}, SessionButton::Style::pinned, {}, grid);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 8, 8, 8);
        rowLayout->setSpacing(8);
        auto* art = new ArtworkView(parts_.artwork, 32,
                                    {.circular = resource.id.kind == ResourceKind::artist,
                                     .albumCase = resource.id.kind == ResourceKind::album},
                                    row);
        art->setArtwork(resource.artworkURL, QString::fromStdString(resource.title));
        rowLayout->addWidget(art);
        // One line: where the column cannot hold it (a larger text size) it ends in an ellipsis.
        auto* title = new ElidingLabel(row);
        title->setText(QString::fromStdString(resource.title));
        title->setFont(tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Normal));
        tamsel::setLabelColor(title, QColor(SessionColors::brightText));
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        rowLayout->addWidget(title, 1);
        auto* pin = new tamsel::SymbolView(QStringLiteral("pin.fill"),
                                           tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal),
                                           QColor(173, 177, 190), row);
        rowLayout->addWidget(pin);
        followPinnedRowGlyphs(title, art, pin);
        for (QWidget* child : row->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setMinimumHeight(48);
        row->setMinimumWidth(pinnedColumnWidth);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setAccessibleName(QString::fromStdString(resource.title));
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QAbstractButton::clicked, this,
                [this, resource] { async::spawn(parts_.executor, parts_.navigation.open(resource)); });
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, resource](const QPoint& at) {
            auto* menu = new QMenu(row);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            QAction* unpin = menu->addAction(tr("Unpin"));
            connect(unpin, &QAction::triggered, this, [this, resource] { parts_.collections.togglePin(resource); });
            menu->popup(row->mapToGlobal(at));
        });
        layout->addWidget(row);
    }
    return new SessionHomeSection(tr("Pinned"), SessionContentMetrics::ContentKind::cards,
                                  [this] { showAll(BrowseCollection::pins); }, grid, this);
}

QWidget* HomeContent::playlists() {
    std::vector<MusicResource> cards;
    for (const LocalPlaylist& playlist : parts_.navigation.list().home().playlists) {
        MusicResource card{.id = ResourceID{playlist.id.uuidString(), ResourceKind::playlist},
                           .title = playlist.name,
                           .subtitle = tr("Local playlist").toStdString()};
        if (!playlist.entries.empty()) card.artworkURL = playlist.entries.front().track.artworkURL;
        cards.push_back(std::move(card));
    }
    auto* actions = new LocalPlaylistCards(parts_.navigation, nullptr);
    QWidget* row = ResourceShelf::row(cards, *actions, parts_.artwork, true);
    actions->setParent(row);
    if (parts_.drops) {
        AppState* state = parts_.state;
        for (ResourceCard* card : row->findChildren<ResourceCard*>()) {
            const auto id = UUID::parse(card->resource().id.rawValue);
            if (!id) continue;
            MusicDropTarget::appending(*card, *id, *parts_.drops, [state](const QString& message) {
                if (state) state->setErrorMessage(message.toStdString());
            });
        }
    }
    return new SessionHomeSection(tr("Your playlists"), SessionContentMetrics::ContentKind::cards,
                                  [this] { showAll(BrowseCollection::localPlaylists); }, row, this);
}

QWidget* HomeContent::recent() {
    auto* content = new QWidget;
    QVBoxLayout* layout = homeColumn(content, 16);
    recentNotice_ = nullptr;
    if (state_.recentNotice) {
        recentNotice_ = new PageLoadNotice(PageClock{parts_.clock, parts_.executor}, content);
        connect(recentNotice_, &PageLoadNotice::retryRequested, this,
                [this] { parts_.actions.retryPage(parts_.navigation.page().load()); });
        layout->addWidget(recentNotice_);
    }
    const auto& recent = parts_.navigation.list().home().recent;
    if (!recent.empty()) layout->addWidget(ResourceShelf::row(recent, parts_.cards, parts_.artwork, true, content));
    std::function<void()> all;
    if (state_.recentShowAll) all = [this] { showAll(BrowseCollection::recent); };
    return new SessionContentSection(tr("Recently played on Apple Music"), std::nullopt,
                                     SessionContentMetrics::ContentKind::cards, all, content, this);
}

QWidget* HomeContent::favorites() {
    trackSource_ = std::make_unique<HomeTrackSource>(parts_.navigation.list());
    songs_ = new TrackListView(TrackListView::Parts{.source = *trackSource_, .models = parts_.songs,
                                                    .artwork = parts_.artwork},
                               {.showsTrackNumber = false, .drawsSelectionSurface = true, .isEmbedded = false});
    songs_->refresh();
    return new SessionHomeSection(tr("From your favorites and history"),
                                  SessionContentMetrics::ContentKind::trackSelection,
                                  [this] { showAll(BrowseCollection::favorites); }, songs_, this);
}

void HomeContent::build() {
    QLayout* layout = this->layout();
    // The song list goes before the source it reads.
    delete songs_.data();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget(); widget && widget != discovery_) delete widget;
        delete item;
    }
    trackSource_.reset();
    recentNotice_ = nullptr;
    headerAction_ = nullptr;
    counts_.clear();
    if (state_.listeningHistoryNotice) {
        if (QWidget* notice = parts_.actions.listeningHistoryNotice(this)) layout->addWidget(notice);
    }
    if (state_.importCard) {
        if (auto prompt = parts_.actions.drawnPrompt(parts_.navigation.list().importPrompt())) {
            if (QWidget* card = parts_.actions.importCard(*prompt, this)) layout->addWidget(card);
        }
    }
    if (state_.header) layout->addWidget(header());
    if (state_.pinned) layout->addWidget(pinned());
    if (discovery_) layout->addWidget(discovery_);
    if (state_.playlists) layout->addWidget(playlists());
    if (state_.recent) layout->addWidget(recent());
    if (state_.favorites) layout->addWidget(favorites());
    if (state_.emptyState) {
        layout->addWidget(new ContentUnavailable(tr("Your music starts here"), QStringLiteral("music.note.house"),
                                                 state_.emptyDescription, {}, this));
    }
}

}  // namespace lorvane
