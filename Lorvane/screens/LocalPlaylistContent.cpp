// The local playlist page's blocks, its derivation from the stored playlist, and its edits.
#include "Lorvane/screens/LocalPlaylistContent.h"

#include <QEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

#include "Lorvane/pages/PageColumn.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/screens/PlaylistSongPickerSheet.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/TrackListBody.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "Lorvane/tracks/MusicDropTarget.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {

// Builds the page of one stored playlist and keeps it in step with the user's data. resync()
// points playlist_ at the playlist with this id in the current snapshot, works out which entries
// pass the filter and hands the playlist to source_, which the list draws from. refresh() turns
// the same data into state_ and pushes it into the header, list and footer widgets. Edits go the
// other way, to Collections by entry id, and come back with the next snapshot. When no stored
// playlist has the id, playlist_ points at this empty one, so it is never null.
const LocalPlaylist noStoredPlaylist{};

// Notes where a drag is over the list, so the drop knows its row; it consumes nothing.
class DropRowWatch final : public QObject {
public:
    DropRowWatch(TrackListView& list, std::function<void(int row)> dropped)
        : QObject(&list), list_(list), dropped_(std::move(dropped)) {
        // The list is also this object's parent, so the filter lives exactly as long as the list
        // it watches.
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &list_ && event->type() == QEvent::Drop) {
            // The drop position is in the list's own coordinates, which rowAt() expects. A
            // negative row, for a drop off the rows, is passed on as it is; dropTarget() turns it
            // into no entry.
            dropped_(list_.rowAt(static_cast<QDropEvent*>(event)->position().toPoint()));
        }
        // Returning false lets the drop travel on to the filter that actually receives the songs.
        return false;
    }

private:
    TrackListView& list_;
    std::function<void(int)> dropped_;
};

}  // namespace

LocalPlaylistContent::LocalPlaylistContent(Parts parts, UUID playlistID, QObject* parent)
    : QObject(parent),
      parts_(parts),
      playlistID_(playlistID),
      playlist_(&noStoredPlaylist),
      source_(noStoredPlaylist, filtered_) {
    // At once, not on the page's next refresh: the list reads the stored entries, which a new
    // snapshot replaces.
    connect(&parts_.userData, &UserData::snapshotChanged, this, &LocalPlaylistContent::resync);
    // The signal only reports later snapshots, so the first one is read by hand. This must come
    // before buildHeader(), which chooses between the empty notice and the songs' heading by
    // whether playlist_ has entries.
    resync();
    buildHeader();
    buildFooter();
}

LocalPlaylistContent::~LocalPlaylistContent() {
    // The picker goes first, then the list, while source_ is still alive. These are QPointers, so
    // a widget that its parent has already destroyed reads as null here and the delete does
    // nothing.
    delete picker_.data();
    // The list reads the source while it goes.
    delete list_.data();
    delete header_.data();
    delete footer_.data();
}

CollectionFilterBar* LocalPlaylistContent::filterBar() const { return bar_ ? &bar_->filters() : nullptr; }

// Points playlist_ into the new snapshot and recomputes filtered_, whose offsets count into that
// playlist's entries, so the two must change together. The name, count and buttons are not touched
// here; they follow on the next refresh().
void LocalPlaylistContent::resync() {
    // Reset first, so that a playlist deleted from the store leaves the empty one and not a
    // pointer into the old snapshot.
    playlist_ = &noStoredPlaylist;
    for (const LocalPlaylist& playlist : parts_.userData.snapshot().playlists) {
        if (playlist.id == playlistID_) playlist_ = &playlist;
    }
    filtered_ = LocalPlaylistPageState::filteredOffsets(*playlist_, filter_);
    // The list keeps its rows: only those that show something else now are told.
    source_.setPlaylist(*playlist_);
}

void LocalPlaylistContent::buildHeader() {
    auto* header = new QWidget;
    header_ = header;
    QVBoxLayout* layout = PageColumn::on(header, PageScrollArea::spacing);

    auto* top = new QWidget(header);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    artworkView_ = new ArtworkView(parts_.artwork, 160, {}, top);
    row->addWidget(artworkView_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    // The three texts keep their spacing as one block centred beside the artwork; without the
    // stretches the labels share the artwork's height between them.
    texts->addStretch(1);
    auto* eyebrow = PageText::label({}, tamsel::TextStyle::callout, QFont::Medium, SessionColors::mutedText, top);
    QFont tracked = eyebrow->font();
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    eyebrow->setFont(tracked);
    // Upper-cased by the default locale's rules, so a Turkish "i" becomes a dotted capital.
    eyebrow->setText(QLocale().toUpper(lorvane::tr("Local playlist")));
    eyebrow->setObjectName(QStringLiteral("eyebrow"));
    texts->addWidget(eyebrow);
    name_ = PageText::label({}, tamsel::TextStyle::largeTitle, QFont::DemiBold, SessionColors::brightText, top, true);
    texts->addWidget(name_);
    count_ = PageText::label({}, tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, top);
    texts->addWidget(count_);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    layout->addWidget(top);

    bar_ = new ResourceCollectionBar(header, false);
    ResourceDetailActions& actions = bar_->actions();
    // Play and Shuffle start the same task and differ only in the flag: false plays in order, true
    // shuffles.
    connect(&actions, &ResourceDetailActions::playRequested, this,
            [this] { async::spawn(parts_.executor, parts_.navigation.pagePlayback().playResource(false)); });
    connect(&actions, &ResourceDetailActions::shuffleRequested, this,
            [this] { async::spawn(parts_.executor, parts_.navigation.pagePlayback().playResource(true)); });
    connect(&bar_->filters(), &CollectionFilterBar::filterEdited, this, &LocalPlaylistContent::setFilter);
    layout->addWidget(bar_);

    empty_ = new ContentUnavailable(lorvane::tr("Your playlist is ready"), QStringLiteral("music.note.list"),
                                    lorvane::tr("Use a song’s menu to add it to this playlist."), {}, header);
    empty_->setVisible(!filled());
    layout->addWidget(empty_);
    songsHeader_ = new SessionContentSectionHeader(lorvane::tr("Songs"), std::nullopt, {}, header);
    songsHeader_->setVisible(filled());
    layout->addWidget(songsHeader_);
}

ScrollBody* LocalPlaylistContent::body() {
    // A playlist without entries has no body, even if the list was built earlier. body_ is kept in
    // that case, so the same list comes back when songs are added again.
    if (!filled()) return nullptr;
    if (!body_) buildList();
    return body_.get();
}

void LocalPlaylistContent::buildList() {
    list_ = new TrackListView(
        TrackListView::Parts{.source = source_,
                             .models = parts_.songs,
                             .marquee = parts_.marquee,
                             .artwork = parts_.artwork,
                             .rowActions = [this](QMenu& menu, int row) { rowActions(menu, row); }},
        {.showsTrackNumber = false, .drawsSelectionSurface = true, .isEmbedded = true});
    if (parts_.drops) {
        new MusicDropTarget(*list_, MusicDropTarget::Feedback::insertion,
                            {.receive = [this](const MusicDrag& drag) { return receiveDrop(drag, dropBefore_); },
                             .showError = [this](const QString& message) { showError(message); },
                             .log = parts_.drops->dragLog(),
                             .artworkTrust = parts_.drops->artworkTrust(),
                             .zoneAt = [this](QPoint position) {
                                 // Gives the area the insertion mark is drawn for: the rectangle
                                 // of the row under the pointer when there is one.
                                 const int row = list_->rowAt(position);
                                 if (row >= 0) return list_->rowRect(row);
                                 // Below the rows the songs go last: the mark sits under the last row.
                                 const int count = list_->model().rowCount();
                                 // There can be no rows even in a filled playlist, when the filter
                                 // matches nothing; then there is no last row to measure.
                                 if (count == 0) return QRect();
                                 const QRect last = list_->rowRect(count - 1);
                                 // QRect::bottom() is the last pixel inside the rectangle, hence
                                 // the + 1. A last row with top 100 and height 50 has bottom 149,
                                 // so the zero-height zone starts at 150, just under it.
                                 return QRect(last.left(), last.bottom() + 1, last.width(), 0);
                             }});
        // Installed after the target, so it sees the drop first (the target takes it).
        new DropRowWatch(*list_, [this](int row) { dropBefore_ = dropTarget(row); });
    }
    body_ = std::make_unique<TrackListBody>(*list_);
}

void LocalPlaylistContent::buildFooter() {
    auto* footer = new QWidget;
    footer_ = footer;
    QVBoxLayout* layout = PageColumn::on(footer, 16);
    SessionButton::Options options;
    options.contentInset = 12;
    loadMore_ = new SessionButton(lorvane::tr("Load more"), SessionButton::Style::action, options, footer);
    // Only asks navigation for more; the larger limit reaches the rows when refresh() reads
    // browseLimit() again.
    connect(loadMore_, &QAbstractButton::clicked, this, [this] { parts_.navigation.loadMore(); });
    layout->addWidget(loadMore_, 0, Qt::AlignLeft);
    SessionButton::Options plus = options;
    plus.symbol = QStringLiteral("plus");
    add_ = new SessionButton(lorvane::tr("Add to playlist"), SessionButton::Style::action, plus, footer);
    connect(add_, &QAbstractButton::clicked, this, [this] { openSongPicker(add_->window()); });
    if (parts_.drops) {
        // A drop on the button names the playlist but no row, so the songs are appended.
        MusicDropTarget::appending(*add_, playlistID_, *parts_.drops,
                                   [this](const QString& message) { showError(message); });
    }
    layout->addWidget(add_, 0, Qt::AlignLeft);
}

void LocalPlaylistContent::refresh() {
    // The offsets already worked out by resync() or setFilter() are passed in, so filtered_ must
    // be current before this runs.
    state_ = LocalPlaylistPageState::of({.playlist = *playlist_,
                                         .filter = filter_,
                                         .limit = parts_.navigation.list().browseLimit(),
                                         .canPlay = parts_.access.canPlay(),
                                         .isPreparing = parts_.player.isPreparing()},
                                        filtered_);
    // The name is data: plain text, so markup and "&" read as written.
    const QString name = QString::fromStdString(playlist_->name);
    if (artworkView_) {
        // The playlist borrows the artwork of its first entry, so moving or removing that entry
        // can change the picture. An empty playlist passes no address, only the name.
        const auto url = playlist_->entries.empty() ? std::nullopt : playlist_->entries.front().track.artworkURL;
        artworkView_->setArtwork(url, name);
    }
    if (name_) name_->setText(name);
    if (count_) count_->setText(state_.countLine);
    if (bar_) {
        DetailActionsState actions;
        actions.play = {.shown = true, .enabled = state_.playEnabled};
        actions.shuffle = {.shown = true, .enabled = state_.playEnabled};
        bar_->actions().apply(actions);
        // Should writing the text back be reported as an edit, setFilter() finds it equal to
        // filter_ and returns, so the two cannot call each other endlessly.
        bar_->filters().setFilter(QString::fromStdString(filter_));
        bar_->filters().setCounts(std::int64_t(state_.windowCount), std::int64_t(state_.filtered.size()));
    }
    if (empty_) empty_->setVisible(!filled());
    if (songsHeader_) songsHeader_->setVisible(filled());
    // The source learns the number of visible rows before the list is built or refreshed below,
    // since the list reads its rows from it.
    source_.setWindow(state_.windowCount);
    // The first song brings the list, under the header the playlist already had.
    if (filled() && !list_) buildList();
    if (list_) list_->refresh();
    if (loadMore_) loadMore_->setVisible(state_.showsLoadMore);
}

void LocalPlaylistContent::setFilter(const QString& text) {
    const std::string typed = text.toStdString();
    // Unchanged text must not go further: it would throw away the rows gained by "Load more".
    if (typed == filter_) return;
    filter_ = typed;
    // Order matters: the offsets are replaced, the source is told, the limit goes back, and
    // refresh() comes last because it reads all three.
    filtered_ = LocalPlaylistPageState::filteredOffsets(*playlist_, filter_);
    source_.refiltered();
    // A new filter starts at the first 50 rows again.
    BrowseList& list = parts_.navigation.list();
    if (list.browseLimit() != BrowseList::pageStep) list.setBrowseLimit(BrowseList::pageStep);
    refresh();
}

void LocalPlaylistContent::rowActions(QMenu& menu, int row) {
    // A row counts only the entries that pass the filter, while the move rules need the position
    // in the whole playlist, so the row is translated first.
    const std::size_t offset = source_.offset(row);
    QAction* up = menu.addAction(lorvane::tr("Move up"), this, [this, row] { moveUp(row); });
    up->setEnabled(LocalPlaylistPageState::moveUpTarget(*playlist_, offset).has_value());
    QAction* down = menu.addAction(lorvane::tr("Move down"), this, [this, row] { moveDown(row); });
    down->setEnabled(LocalPlaylistPageState::moveDownTarget(*playlist_, offset).has_value());
    menu.addAction(lorvane::tr("Remove from playlist"), this, [this, row] { remove(row); });
}

void LocalPlaylistContent::moveUp(int row) { move(row, &LocalPlaylistPageState::moveUpTarget); }

void LocalPlaylistContent::moveDown(int row) { move(row, &LocalPlaylistPageState::moveDownTarget); }

// The shared path of both moves; the rule decides where the entry may go. It sees the full
// playlist, not the filtered rows, so neighbours hidden by the filter count too.
void LocalPlaylistContent::move(int row, MoveRule rule) {
    if (row < 0 || std::size_t(row) >= filtered_.size()) return;
    const std::size_t offset = source_.offset(row);
    const auto target = rule(*playlist_, offset);
    // No target means the rule allows no move, the same test that greys out the menu item.
    if (!target) return;
    // The id is copied before the edit, because the edit can bring a new snapshot and with it
    // replace the entries playlist_ points to.
    const UUID entry = playlist_->entries[offset].id;
    parts_.collections.moveEntry(entry, playlistID_, *target);
}

void LocalPlaylistContent::remove(int row) {
    if (row < 0 || std::size_t(row) >= filtered_.size()) return;
    const UUID entry = playlist_->entries[source_.offset(row)].id;
    parts_.collections.removeEntry(entry, playlistID_);
}

// Goes through filtered_, so the answer is right under a filter. With offsets {2, 5, 9}, row 1
// gives the id of entry 5, while rows -1 and 3 give none.
std::optional<UUID> LocalPlaylistContent::dropTarget(int row) const {
    if (row < 0 || std::size_t(row) >= filtered_.size()) return std::nullopt;
    return playlist_->entries[filtered_[std::size_t(row)]].id;
}

bool LocalPlaylistContent::receiveDrop(const MusicDrag& drag, const std::optional<UUID>& before) {
    // parts_.drops can be dereferenced here because buildList() installs the handler that calls
    // this only when it is set.
    return MusicDrop::applyToPlaylist(drag, playlistID_, before, *parts_.drops);
}

void LocalPlaylistContent::showError(const QString& message) {
    // Without an AppState the message is dropped.
    if (parts_.state) parts_.state->setErrorMessage(message.toStdString());
}

void LocalPlaylistContent::openSongPicker(QWidget* over) {
    // One sheet at a time: picker_ turns null by itself once the sheet is deleted, which allows
    // the next one. Without a catalog there is nothing to search, so the button does nothing.
    if (picker_ || !parts_.collections.catalog()) return;
    picker_ = new PlaylistSongPickerSheet(
        PlaylistSongPickerSheet::Parts{
            .playlistID = playlistID_,
            .title = QString::fromStdString(playlist_->name),
            .picker = std::make_unique<PlaylistSongPickerModel>(*parts_.collections.catalog(), parts_.executor,
                                                                parts_.clock),
            .userData = parts_.userData,
            .collections = parts_.collections,
            .state = parts_.state,
            .artwork = parts_.artwork},
        over);
    picker_->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker_.data(), &QDialog::finished, picker_.data(), &QObject::deleteLater);
    // open() returns at once, so the sheet outlives this call and cleans up after itself when it
    // finishes.
    picker_->open();
}

}  // namespace lorvane
