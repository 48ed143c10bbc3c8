// The curator albums block: its task, its blocks and their status.
#include "Lorvane/screens/CuratorAlbumsSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

namespace {


}  // namespace

// Runs the album discovery for one curator and shows how it stands. The constructor builds the
// blocks once, connects the discovery's signals and starts the first read; after that refresh()
// turns the discovery's flags into a CuratorAlbumsState and sets visibility from it. The discovery
// is reached through Explore and shared, so it may hold another curator's context: that context is
// compared with this curator's key before its list or its failure counts as this block's.
CuratorAlbumsSection::CuratorAlbumsSection(CatalogExploreItem curator, Parts parts, QWidget* parent)
    : QWidget(parent),
      curator_(std::move(curator)),
      parts_(parts),
      source_([&state = parts.explore.albumDiscovery()]() -> const std::vector<MusicResource>& {
          // Reads the discovery's current list, whichever curator it belongs to; refresh() hides
          // the grid while the context is another's.
          return state.albums();
      }) {
    setAccessibleName(tr("Albums in these playlists"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* heading = new QWidget(this);
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(8);
    headingColumn->addWidget(new SessionContentSectionHeader(tr("Albums in these playlists"), std::nullopt, {}, heading));
    // muted() parents the label to the section, but adding it to the heading's layout moves it
    // under heading, where the 8 pixel spacing applies.
    headingColumn->addWidget(muted(tr("Albums containing songs selected in this curator’s playlists."), false));
    column->addWidget(heading);

    grid_ = new ResourceGridView(ResourceGridView::Parts{.source = source_, .actions = parts_.cards,
                                                         .artwork = parts_.artwork},
                                 this);
    grid_->setAccessibleName(tr("Albums in these playlists"));
    column->addWidget(grid_);

    progress_ = new QWidget(this);
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(8);
    progressRow->addWidget(new PageLoadIndicator(parts_.clock, progress_));
    progressRow->addWidget(PageText::status(tr("Finding albums in these playlists…"), progress_), 1);
    column->addWidget(progress_);

    failure_ = muted(tr("Albums could not be loaded. You can try again."), false);
    column->addWidget(failure_);
    tryAgain_ = new SessionButton(tr("Try again"), SessionButton::Style::action, {}, this);
    // The leading alignment keeps the button at its own width; without it the column would stretch
    // it across the section.
    column->addWidget(tryAgain_, 0, Qt::AlignLeading);
    partial_ = muted(tr("Some playlists could not be checked."), true);
    column->addWidget(partial_);
    limit_ = muted(tr("Discovery limit reached for this curator."), true);
    column->addWidget(limit_);
    loadMore_ = new SessionButton(tr("Load more albums"), SessionButton::Style::action, {}, this);
    column->addWidget(loadMore_, 0, Qt::AlignLeading);
    empty_ = muted(tr("No associated albums found in the checked playlists."), false);
    column->addWidget(empty_);
    // No member keeps this label, so refresh() never hides it and the limits stay readable in
    // every status.
    column->addWidget(PageText::label(tr("Up to 10 playlists, 250 songs and 50 albums per curator."),
                                      tamsel::TextStyle::callout, QFont::Normal, SessionColors::glyphGrey, this, true));

    connect(tryAgain_, &QAbstractButton::clicked, this, &CuratorAlbumsSection::continueDiscovery);
    connect(loadMore_, &QAbstractButton::clicked, this, &CuratorAlbumsSection::continueDiscovery);

    CuratorAlbumState& state = parts_.explore.albumDiscovery();
    auto schedule = [this] { coalesced_.schedule(); };
    // One read can change several of these flags, so each signal only schedules a refresh instead
    // of running one itself.
    for (auto signal : {&CuratorAlbumState::albumsChanged, &CuratorAlbumState::isLoadingChanged,
                        &CuratorAlbumState::hasMoreChanged, &CuratorAlbumState::reachedLimitChanged,
                        &CuratorAlbumState::partialFailureChanged, &CuratorAlbumState::failedChanged}) {
        connect(&state, signal, this, schedule);
    }
    connect(&parts_.explore, &Explore::catalogGenerationChanged, this, &CuratorAlbumsSection::restartTask);
    // Started after the connections, so a change signalled as soon as the load begins is not
    // missed. The direct refresh() then gives the blocks their first visibility without waiting
    // for a signal.
    restartTask();
    refresh();
}

CuratorAlbumsSection::~CuratorAlbumsSection() {
    if (task_) task_.cancel();
    CuratorAlbumState& state = parts_.explore.albumDiscovery();
    // Another curator's discovery that took the state over goes on.
    if (state.context() && *state.context() == CuratorAlbumState::contextKey(curator_, parts_.explore.catalog())) {
        state.cancel();
    }
}

QLabel* CuratorAlbumsSection::muted(const QString& text, bool callout) {
    return PageText::label(text, callout ? tamsel::TextStyle::callout : tamsel::TextStyle::body, QFont::Normal,
                           SessionColors::mutedText, this, true);
}

void CuratorAlbumsSection::restartTask() {
    const std::string key = parts_.explore.reloadKey(curator_);
    // A generation signal that leaves the key as it was keeps the present task. Testing task_ as
    // well lets the constructor's first call through, when no task exists yet.
    if (key == key_ && task_) return;
    key_ = key;
    // The old task's read is cancelled before the new one asks for its first page.
    if (task_) task_.cancel();
    task_ = async::spawn(parts_.executor, parts_.explore.albumDiscovery().load(curator_, parts_.explore.catalog()));
}

// Serves both "Try again" and "Load more albums". The handle is not stored in task_, so cancelling
// task_ does not reach this read.
void CuratorAlbumsSection::continueDiscovery() {
    async::spawn(parts_.executor, parts_.explore.albumDiscovery().loadMore(curator_, parts_.explore.catalog()));
}

void CuratorAlbumsSection::refresh() {
    const CuratorAlbumState& albums = parts_.explore.albumDiscovery();
    // A context that holds nothing equals no key, so a discovery that has not begun counts as not
    // ours.
    const bool ours = albums.context() == CuratorAlbumState::contextKey(curator_, parts_.explore.catalog());
    // With another curator's 12 albums in the discovery, ours is false: albums becomes 0, failed
    // false and awaitingFirstRead true, so the grid hides and the progress row shows. The limit
    // and partial flags can pass unmasked, because of() returns before reading them in that case.
    state_ = CuratorAlbumsState::of({.albums = ours ? albums.albums().size() : 0,
                                     .isLoading = albums.isLoading(),
                                     .hasMore = albums.hasMore(),
                                     .reachedLimit = albums.reachedLimit(),
                                     .partialFailure = albums.partialFailure(),
                                     .failed = ours && albums.failed(),
                                     .awaitingFirstRead = !ours || !albums.loaded()});
    using Status = CuratorAlbumsState::Status;
    using Tail = CuratorAlbumsState::Tail;
    const bool settled = state_.status == Status::settled;
    // Must come before the grid's refresh, so that the grid reads a restarted source and does not
    // take the new context's albums as more rows of the old list.
    if (albums.context() != shownContext_) {
        shownContext_ = albums.context();
        source_.restart();
    }
    grid_->refresh();
    grid_->setVisible(state_.grid);
    progress_->setVisible(state_.status == Status::loading);
    failure_->setVisible(state_.status == Status::failed);
    tryAgain_->setVisible(state_.status == Status::failed);
    partial_->setVisible(settled && state_.partialFailure);
    limit_->setVisible(settled && state_.tail == Tail::limitReached);
    loadMore_->setVisible(settled && state_.tail == Tail::loadMore);
    empty_->setVisible(settled && state_.tail == Tail::empty);
    // Showing and hiding blocks changes the height the section wishes for, so the surrounding
    // layout is told to ask again.
    updateGeometry();
}

// Follows the same state_ as the blocks, so it is as current as the last refresh(). A partial
// failure with the limit reached gives two lines; with more to load it gives one, since that tail
// is a button and has no text here.
QString CuratorAlbumsSection::statusText() const {
    QStringList lines;
    using Status = CuratorAlbumsState::Status;
    using Tail = CuratorAlbumsState::Tail;
    if (state_.status == Status::loading) return tr("Finding albums in these playlists…");
    if (state_.status == Status::failed) return tr("Albums could not be loaded. You can try again.");
    // Only a settled state gets this far, and only then does of() fill partialFailure and tail.
    if (state_.partialFailure) lines << tr("Some playlists could not be checked.");
    if (state_.tail == Tail::limitReached) lines << tr("Discovery limit reached for this curator.");
    if (state_.tail == Tail::empty) lines << tr("No associated albums found in the checked playlists.");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace lorvane
