// The Explore page's blocks, their values and their actions on the Explore model.
#include "Lorvane/screens/CatalogExploreContent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/tracks/TrackListSource.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/FlowRow.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/pages/SymbolTextScale.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

// An entry drawn as a card: genres and curators round like artists, station genres square.
MusicResource entryCard(const CatalogExploreItem& item) {
    // The kind given to the card serves its look. Its id keeps the entry's own raw value, which
    // EntryCards searches for to get from a card back to its entry.
    const bool round = item.kind != CatalogExploreItem::Kind::stationGenre;
    return MusicResource{.id = ResourceID{item.id, round ? ResourceKind::artist : ResourceKind::playlist},
                         .title = item.title,
                         .artworkURL = item.artworkURL};
}

// These overloads let the changedTo template read an id from each of the three row types the page
// lists.
const std::string& rowID(const CatalogExploreItem& item) { return item.id; }
const std::string& rowID(const MusicResource& resource) { return resource.id.rawValue; }
const std::string& rowID(const Track& track) { return track.id.rawValue; }

}  // namespace

// Tells a list that grew from a new one by its first id and its length. Going from 25 rows to 50
// with the same first row returns false; 50 to 25, or another first row, returns true. The first
// rows after an empty list count as a change, and empty after empty does not. Each call also
// records what it saw, so it must run once per list and refresh: a second call would compare the
// list with itself.
template <class Row>
bool CatalogExploreContent::ShownList::changedTo(const std::vector<Row>& rows) {
    const std::string first = rows.empty() ? std::string() : rowID(rows.front());
    // Compared before the members are overwritten below; `this->first` is the id from the last
    // call, the plain name the new one.
    const bool grew = first == this->first && rows.size() >= count;
    this->first = first;
    count = rows.size();
    return !grew;
}

// The entry grid's cards open their entry; they have no pin menu.
class CatalogExploreContent::EntryCards final : public ResourceCardActions {
public:
    // The page owns this object and passes itself in while it is still being built, so the
    // constructor may only keep the reference.
    explicit EntryCards(CatalogExploreContent& page) : page_(page) {}
    void open(const MusicResource& card) override {
        const auto& items = page_.parts_.explore.items();
        auto found = std::find_if(items.begin(), items.end(),
                                  [&card](const CatalogExploreItem& item) { return item.id == card.id.rawValue; });
        // openEntry takes its argument by value, so the entry is copied out of the model's list
        // before the reload can replace that list. A card whose entry has left the list does
        // nothing.
        if (found != items.end()) page_.openEntry(*found);
    }
    void togglePin(const MusicResource&) override {}
    bool isPinned(const ResourceID&) const override { return false; }
    bool pins() const override { return false; }
    QString placeholderSymbol(const MusicResource& card) const override {
        const auto& items = page_.parts_.explore.items();
        auto found = std::find_if(items.begin(), items.end(),
                                  [&card](const CatalogExploreItem& item) { return item.id == card.id.rawValue; });
        return found != items.end() ? entrySymbol(found->kind) : QString();
    }

private:
    CatalogExploreContent& page_;
};

// The song list's view of the model. The row count is read live, while the derivation number moves
// only when refresh raises it, so songs added at the end appear as more rows of the same list and
// a replaced list as a new one.
class CatalogExploreContent::SongSource final : public TrackListSource {
public:
    explicit SongSource(Explore& explore) : explore_(explore) {}
    RevisionListModel::Shape shape() override { return {derivation, int(explore_.tracks().size())}; }
    // The subscript is unchecked: a row must lie below the count shape() gives for the model's
    // current tracks.
    const Track& track(int row) override { return explore_.tracks()[std::size_t(row)]; }
    std::optional<UUID> occurrence(int) override { return std::nullopt; }
    std::uint64_t derivation = 0;

private:
    Explore& explore_;
};

QString CatalogExploreContent::entrySymbol(CatalogExploreItem::Kind kind) {
    switch (kind) {
        case CatalogExploreItem::Kind::genre: return QStringLiteral("music.note.list");
        case CatalogExploreItem::Kind::curator:
        case CatalogExploreItem::Kind::appleCurator: return QStringLiteral("person.crop.circle");
        case CatalogExploreItem::Kind::stationGenre: return QStringLiteral("dot.radiowaves.left.and.right");
    }
    return {};
}

// The order here is the order of the picker's buttons. A section left out gets no button, and
// sectionButton then returns null for it.
const std::vector<CatalogExploreSection>& CatalogExploreContent::offeredSections() {
    static const std::vector<CatalogExploreSection> sections{
        CatalogExploreSection::charts, CatalogExploreSection::genres, CatalogExploreSection::stations,
        CatalogExploreSection::curators, CatalogExploreSection::electronicLabels};
    return sections;
}

ExplorePageState::Inputs CatalogExploreContent::inputsOf(const Explore& explore) {
    ExplorePageState::Inputs in{.section = explore.section(),
                                .items = explore.items().size(),
                                .tracks = explore.tracks().size(),
                                .hasMore = explore.hasMore(),
                                .load = explore.load()};
    // The selected kind is filled in only while an entry is open; otherwise it keeps the default
    // of Inputs.
    if (explore.selected()) in.selected = explore.selected()->kind;
    in.hasStationGenre = std::any_of(explore.items().begin(), explore.items().end(), [](const CatalogExploreItem& item) {
        return item.kind == CatalogExploreItem::Kind::stationGenre;
    });
    for (const MusicResource& resource : explore.resources()) in.resourceKinds.insert(resource.id.kind);
    return in;
}

// Builds each lasting block once, in the column's order from top to bottom, and leaves visibility
// and changing text to refresh. The sources are given functions rather than lists, so they read
// the current rows whenever a grid asks. The resource source captures the model itself, not the
// `parts` argument, which is gone when the constructor returns.
CatalogExploreContent::CatalogExploreContent(Parts parts, QWidget* parent)
    : QWidget(parent),
      parts_(parts),
      entryActions_(std::make_unique<EntryCards>(*this)),
      songSource_(std::make_unique<SongSource>(parts.explore)),
      entrySource_([this]() -> const std::vector<MusicResource>& { return entryCards_; }),
      resourceSource_([&explore = parts.explore]() -> const std::vector<MusicResource>& { return explore.resources(); }) {
    setAccessibleName(tr("Explore Apple Music"));
    // Keys whose entry, grid or link hides wait on the page, not on the window's chain.
    KeyRegion::mark(*this);
    QVBoxLayout* column = PageColumn::on(this, 24);

    auto* header = new QWidget(this);
    QVBoxLayout* headerColumn = PageColumn::on(header, 8);
    headerColumn->addWidget(PageText::pageTitle(tr("Explore Apple Music"), header));
    headerColumn->addWidget(PageText::status(tr("Charts, genres, curators and radio from your Apple Music catalog."), header));
    column->addWidget(header);
    column->addWidget(buildPicker());

    entryHeader_ = new QWidget(this);
    QVBoxLayout* entryColumn = PageColumn::on(entryHeader_, 16);
    // The link starts without text: refresh names it after the section it leads back to.
    back_ = new SessionButton({}, SessionButton::Style::textLink, {.accentText = true, .symbol = QStringLiteral("chevron.left")}, entryHeader_);
    back_->setMinimumHeight(32);
    // No entry means the section's own list: openEntry clears the selection and reads the section
    // again.
    connect(back_, &QAbstractButton::clicked, this, [this] { openEntry(std::nullopt); });
    entryColumn->addWidget(back_, 0, Qt::AlignLeading);
    entryTitle_ = new SessionContentSectionHeader({}, std::nullopt, {}, entryHeader_);
    entryColumn->addWidget(entryTitle_);
    column->addWidget(entryHeader_);
    column->addWidget(buildSearchRow());

    notice_ = new PageLoadNotice(parts_.clock, this);
    // The load is read at the click, so a retry acts on the load as it then stands, not as it was
    // when the page was built.
    connect(notice_, &PageLoadNotice::retryRequested, this, [this] { parts_.actions.retryPage(parts_.explore.load()); });
    column->addWidget(notice_);

    entries_ = new QWidget(this);
    QVBoxLayout* entriesColumn = PageColumn::on(entries_, 16);
    genreStations_ = new SessionContentSectionHeader(tr("Genre stations"), std::nullopt, {}, entries_);
    entriesColumn->addWidget(genreStations_);
    entryGrid_ = new ResourceGridView(
        ResourceGridView::Parts{.source = entrySource_, .actions = *entryActions_, .artwork = parts_.artwork}, entries_);
    entriesColumn->addWidget(entryGrid_);
    column->addWidget(entries_);

    resourceGrid_ = new ResourceGridView(
        ResourceGridView::Parts{.source = resourceSource_, .actions = parts_.cards, .artwork = parts_.artwork});
    resourceSection_ = new SessionContentSection(tr("Albums and playlists"), std::nullopt,
                                                 SessionContentMetrics::ContentKind::cards, {}, resourceGrid_, this);
    column->addWidget(resourceSection_);

    auto* albumsBox = new QWidget(this);
    // This empty box holds the place of the curator's albums between the resources and the songs.
    // placeCuratorAlbums adds and deletes the block inside it, so the column's order never has to
    // change.
    albumsSlot_ = PageColumn::on(albumsBox, 0);
    column->addWidget(albumsBox);

    songList_ = new TrackListView(TrackListView::Parts{.source = *songSource_, .models = parts_.songs,
                                                       .marquee = parts_.marquee, .artwork = parts_.artwork},
                                  {.showsTrackNumber = false, .drawsSelectionSurface = true, .isEmbedded = false});
    songsSection_ = new SessionContentSection(tr("Songs"), std::nullopt,
                                              SessionContentMetrics::ContentKind::trackSelection, {}, songList_, this);
    column->addWidget(songsSection_);

    loadMore_ = new LoadMoreControl(tr("Load more"), std::nullopt, Qt::AlignHCenter, parts_.clock, this);
    connect(loadMore_, &LoadMoreControl::requested, this, &CatalogExploreContent::loadMoreClicked);
    column->addWidget(loadMore_);
    noResults_ = new ContentUnavailable(tr("No results"), QStringLiteral("magnifyingglass"), {}, {}, this);
    column->addWidget(noResults_);
    // The stretch takes the spare height, so a short page keeps its blocks together at the top.
    column->addStretch(1);

    Explore& explore = parts_.explore;
    auto schedule = [this] { coalesced_.schedule(); };
    // All these signals share one handler. A further model value read by refresh needs its signal
    // in this list, or its change shows only when something else causes a refresh.
    for (auto signal : {&Explore::sectionChanged, &Explore::selectedChanged, &Explore::queryChanged,
                        &Explore::itemsChanged, &Explore::resourcesChanged, &Explore::tracksChanged,
                        &Explore::hasMoreChanged, &Explore::loadChanged, &Explore::catalogGenerationChanged}) {
        connect(&explore, signal, this, schedule);
    }
    // The blocks were made with no state applied, so the first refresh runs directly instead of
    // waiting for the model to change.
    refresh();
}

CatalogExploreContent::~CatalogExploreContent() {
    // The curator's block ends first: it reads the model while it cancels its discovery.
    delete albums_.data();
}

QWidget* CatalogExploreContent::buildPicker() {
    // The sections flow onto another line where the pane is too narrow for all of them (large
    // text, a narrow window): none is cut at the pane's edge.
    auto* row = new QWidget(this);
    row->setAccessibleName(tr("Explore"));
    auto* layout = new FlowRow(row, 16, 8);
    for (CatalogExploreSection section : offeredSections()) {
        // The temporary string lives until the whole expression ends, so the pointer from c_str()
        // is valid while tr reads it.
        auto* button = new SessionButton(tr(std::string(CatalogExploreSections::title(section)).c_str()),
                                         SessionButton::Style::category, {}, row);
        connect(button, &QAbstractButton::clicked, this, [this, section] { chooseSection(section); });
        layout->addWidget(button);
        sectionButtons_.emplace_back(section, button);
    }
    return row;
}

QWidget* CatalogExploreContent::buildSearchRow() {
    searchBlock_ = new QWidget(this);
    QVBoxLayout* column = PageColumn::on(searchBlock_, 8);
    auto* row = new QWidget(searchBlock_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* glyph = new tamsel::SymbolView(QStringLiteral("magnifyingglass"), tamsel::textStyleFont(tamsel::TextStyle::body),
                                         QColor(SessionColors::mutedText), row);
    glyph->setAccessibleName({});
    layout->addWidget(glyph);
    auto* field = new SessionField(12, row);
    SymbolTextScale::follow(glyph, field, tamsel::TextStyle::body, QFont::Normal);
    field_ = field;
    layout->addWidget(field, 1);
    search_ = new SessionButton(tr("Search"), SessionButton::Style::action, {}, row);
    layout->addWidget(search_);
    column->addWidget(row);
    searchDescription_ = PageText::status({}, searchBlock_);
    column->addWidget(searchDescription_);

    // Typing only stores the text; a read starts on Return or "Search".
    connect(field, &QLineEdit::textEdited, this,
            [this](const QString& text) { parts_.explore.setQuery(text.toStdString()); });
    connect(field, &QLineEdit::returnPressed, this, &CatalogExploreContent::search);
    connect(search_, &QAbstractButton::clicked, this, &CatalogExploreContent::search);
    return searchBlock_;
}

SessionButton* CatalogExploreContent::sectionButton(CatalogExploreSection section) const {
    for (const auto& [offered, button] : sectionButtons_) {
        if (offered == section) return button;
    }
    return nullptr;
}

QLineEdit* CatalogExploreContent::searchField() const { return field_; }

// Starts the read on the page's executor; what it finds reaches the page through the model signals
// connected in the constructor. False reads the list for the current section, entry or query, true
// asks for more of it.
void CatalogExploreContent::reload(bool more) { async::spawn(parts_.executor, parts_.explore.loadSection(more)); }

// The section is set before the read starts, so the read is for the new one. Choosing the section
// already open reads it again.
void CatalogExploreContent::chooseSection(CatalogExploreSection section) {
    parts_.explore.selectSection(section);
    reload(false);
}

void CatalogExploreContent::openEntry(std::optional<CatalogExploreItem> entry) {
    // The focus is looked up before the model changes, because hiding the widget that holds it
    // would move it. Keys held elsewhere in the window are left alone.
    QWidget* focused = window()->focusWidget();
    const bool keysHere = focused != nullptr && isAncestorOf(focused);
    // Taken before the entry is moved into the model, since the moved-from value should not be
    // consulted afterwards.
    const bool opens = entry.has_value();
    parts_.explore.setSelected(std::move(entry));
    reload(false);
    // The grid or link that held the keys hides: an entry opened goes on from its page's first
    // control, the way back (its "Back" link), and the list of entries comes back on the card that
    // was opened, which its grid keeps as current.
    if (keysHere) KeyRegion::handTo(*this, opens ? static_cast<QWidget*>(back_) : entryGrid_);
}

void CatalogExploreContent::search() { reload(false); }

void CatalogExploreContent::loadMoreClicked() {
    // Where the load waits for access, the button asks for it and starts no read.
    if (parts_.explore.load().needsAuthorization()) {
        parts_.actions.requestAuthorization();
        return;
    }
    reload(true);
}

// Keeps the curator's block in step with the open entry. The key is empty when no block is wanted.
// Opening a curator gives a key and builds the block, later refreshes with the same key return
// early and keep it with its discovery, and going back gives an empty key, which deletes it.
void CatalogExploreContent::placeCuratorAlbums() {
    const auto& selected = parts_.explore.selected();
    const std::string selection = state_.curatorAlbums && selected ? parts_.explore.reloadKey(*selected) : std::string();
    // The key alone is not enough: if a block is wanted but no longer exists, it is built again
    // under the same key.
    if (selection == shownSelection_ && (albums_ || selection.empty())) return;
    shownSelection_ = selection;
    // Removing the block cancels the discovery it started.
    delete albums_.data();
    if (selection.empty()) return;
    // A key that is not empty was made from a selected entry, so the entry can be dereferenced
    // here.
    albums_ = new CuratorAlbumsSection(*selected,
                                       CuratorAlbumsSection::Parts{.explore = parts_.explore,
                                                                   .cards = parts_.cards,
                                                                   .executor = parts_.executor,
                                                                   .clock = parts_.clock,
                                                                   .artwork = parts_.artwork},
                                       albumsSlot_->parentWidget());
    albumsSlot_->addWidget(albums_);
}

// Brings every block in line with the model, working the state out anew each time. Within it the
// order counts: the lists are compared and their sources marked as new, the entry cards are
// rebuilt, and only then are the grids and the song list refreshed, since they read those sources.
void CatalogExploreContent::refresh() {
    Explore& explore = parts_.explore;
    state_ = ExplorePageState::of(inputsOf(explore));
    for (const auto& [section, button] : sectionButtons_) {
        button->setChosen(section == explore.section());
    }

    const QString sectionTitle = tr(std::string(CatalogExploreSections::title(explore.section())).c_str());
    entryHeader_->setVisible(state_.entryHeader);
    // The title below dereferences the selected entry, so the state may set entryHeader only while
    // one is selected.
    if (state_.entryHeader) {
        back_->setText(sectionTitle);
        entryTitle_->setTitle(QString::fromStdString(explore.selected()->title));
    }
    searchBlock_->setVisible(state_.searchRow);
    if (state_.searchRow) {
        field_->setPlaceholderText(state_.searchPlaceholder);
        searchDescription_->setText(state_.searchDescription);
        searchDescription_->setVisible(!state_.searchDescription.isEmpty());
        const QString query = QString::fromStdString(explore.query());
        // setText moves the cursor to the end and clears the undo history, so it runs only when
        // the texts differ. Otherwise a refresh during typing would throw the cursor out of the
        // middle of a word.
        if (field_->text() != query) field_->setText(query);
    }
    notice_->setVisible(state_.loadNotice);
    notice_->setLoad(explore.load());

    // A list that only grew at its end keeps its rows; any other change is a new list.
    if (shown_.entries.changedTo(explore.items())) entrySource_.restart();
    if (shown_.resources.changedTo(explore.resources())) resourceSource_.restart();
    // The raised number is what makes SongSource report a new list; without it, replaced songs
    // would look like the old ones with another count.
    if (shown_.songs.changedTo(explore.tracks())) songSource_->derivation += 1;
    // Rebuilt on every refresh, even when the list only grew, because the grid reads these cards
    // and not the model's entries. It has to be done before entryGrid_ refreshes.
    entryCards_.clear();
    for (const CatalogExploreItem& item : explore.items()) entryCards_.push_back(entryCard(item));
    entries_->setVisible(state_.entryGrid);
    genreStations_->setVisible(state_.genreStationsHeader);
    // A reader tells the grids apart by the title each stands under.
    entryGrid_->setAccessibleName(state_.genreStationsHeader ? genreStations_->titleLabel()->text() : sectionTitle);
    entryGrid_->refresh();

    resourceSection_->setVisible(state_.resourceSection);
    resourceSection_->header()->setTitle(state_.resourceTitle);
    resourceGrid_->setAccessibleName(state_.resourceTitle);
    resourceGrid_->refresh();

    placeCuratorAlbums();

    songsSection_->setVisible(state_.songs);
    songList_->refresh();

    // The footer holds a single value, so "Load more" and "No results" never show together, and
    // any other value hides both.
    loadMore_->setVisible(state_.footer == ExplorePageState::Footer::loadMore);
    loadMore_->setLoad(explore.load());
    noResults_->setVisible(state_.footer == ExplorePageState::Footer::noResults);
    // Blocks shown or hidden above change the height the page asks for; this tells the layout
    // around it to ask again.
    updateGeometry();
}

}  // namespace lorvane
