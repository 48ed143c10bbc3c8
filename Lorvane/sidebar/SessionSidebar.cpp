// The sidebar's frame, its refresh, the delete confirmation and the timer of the resting list.
#include "Lorvane/sidebar/SessionSidebar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Lorvane/sidebar/ContinuationFooterState.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/NavigationTitles.h"
#include "Lorvane/views/SessionAlert.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/TextScale.h"
#include "LorvaneCore/navigation/SidebarPlaylistRules.h"

namespace lorvane {

// Builds the sidebar's widgets once and afterwards only feeds them: refresh() reads the models
// into one SidebarContentState and hands its parts to the tabs, heading and list. Filter text and
// most model signals schedule a coalesced refresh, while a section change, a request for more rows
// and the rest timer refresh at once. The filter text and the two row limits live here and go into
// each rebuild as inputs. Renaming and creating playlists are passed on as signals; deleting is
// confirmed here.
SessionSidebar::SessionSidebar(Parts parts, QWidget* parent)
    : QWidget(parent), parts_(parts), section_(parts.models.section()) {
    setObjectName(QStringLiteral("SessionSidebar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    tabs_ = new SidebarTabs(this);
    column->addWidget(tabs_);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(0, 0, headerTrailing, 0);
    header->setSpacing(headerSpacing);
    heading_ = new SidebarHeading(SidebarHeading::Level::section, this);
    header->addWidget(heading_, 1);
    newPlaylist_ = new SessionButton(QString(), SessionButton::Style::action,
                                     {.emphasis = SessionStyles::Emphasis::secondary, .contentInset = 0,
                                      .symbol = QStringLiteral("plus")},
                                     this);
    // Sizes the button once now; the follower on the next line repeats it for later font changes.
    fitNewPlaylistButton();
    FontFollower::follow(newPlaylist_, [this] { fitNewPlaylistButton(); });
    newPlaylist_->setToolTip(tr("New Lorvane playlist"));
    newPlaylist_->setAccessibleName(tr("New Lorvane playlist"));
    header->addWidget(newPlaylist_);
    column->addLayout(header);

    auto* filterRow = new QHBoxLayout();
    filterRow->setContentsMargins(0, 0, 24, 0);
    filter_ = new SessionField(8, this);
    filter_->setPlaceholderText(tr("Filter playlists"));
    filter_->setAccessibleName(tr("Filter playlists"));
    filterRow->addWidget(filter_);
    column->addLayout(filterRow);

    list_ = new SidebarListView(SidebarListView::Parts{.models = parts_.models,
                                                       .rows = parts_.rows,
                                                       .dragSession = dragSession_,
                                                       .artwork = parts_.artwork,
                                                       .dragLog = parts_.dragLog,
                                                       .playlistLog = parts_.playlistLog},
                                this);
    // The list scrolls; in a window too short for everything it gives up its height down to its
    // first rows, and then the sidebar scrolls as a whole, field and header with it.
    column->addWidget(list_, 1);

    // One shot per rest: the refresh it triggers sets the timer again if another rest is still to
    // end.
    restTimer_.setSingleShot(true);
    connect(&restTimer_, &QTimer::timeout, this, [this] { refresh(); });

    connect(tabs_, &SidebarTabs::chosen, this, [this](SidebarSection section) {
        // A click only changes the model. section_ and the list follow when the model reports
        // sectionChanged, so a section set from elsewhere takes the same path.
        if (parts_.models.section() != section) parts_.models.setSection(section);
    });
    connect(newPlaylist_, &QAbstractButton::clicked, this, &SessionSidebar::newPlaylistRequested);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filterText_ = text.toStdString();
        // Scheduled instead of run at once, so several changes in one event-loop turn cost one
        // rebuild.
        coalesced_.schedule();
    });
    connect(list_, &SidebarListView::loadMoreRequested, this, [this] {
        // The two limits grow separately: the playlists tab extends the imported playlists, and
        // the other tabs share activityLimit_.
        if (section_ == SidebarSection::playlists) {
            importedLimit_ += SidebarContentState::page;
        } else {
            activityLimit_ += SidebarContentState::page;
        }
        refresh();
    });
    connect(list_, &SidebarListView::renameRequested, this, &SessionSidebar::renameRequested);
    connect(list_, &SidebarListView::deleteRequested, this, &SessionSidebar::confirmDelete);

    SidebarModels& models = parts_.models;
    const auto schedule = [this] { coalesced_.schedule(); };
    connect(&models, &SidebarModels::sectionChanged, this, [this] { sectionChanged(); });
    for (auto signal : {&SidebarModels::snapshotChanged, &SidebarModels::openPageChanged, &SidebarModels::queueChanged,
                        &SidebarModels::stationChanged, &SidebarModels::continuationChanged}) {
        connect(&models, signal, this, schedule);
    }
    // Fills the widgets before the first signal arrives; it must come after they are all created,
    // since refresh() uses each of them.
    refresh();
}

void SessionSidebar::sectionChanged() {
    if (parts_.models.section() == section_) return;
    section_ = parts_.models.section();
    // A longer list asked for on one tab doesn't carry over to the next. importedLimit_ is left
    // alone, so the playlists tab keeps the rows it had opened.
    activityLimit_ = SidebarContentState::page;
    list_->setSelection(std::nullopt);
    // Another tab's rows: the keys start again from its first song.
    list_->setWalksActivity(false);
    list_->verticalScrollBar()->setValue(0);
    refresh();
}

// Rebuilds everything shown from the models as they are now. It reads no earlier derived state, so
// it can run at any time and as often as needed, and it ends by setting the rest timer for the
// state just built.
void SessionSidebar::refresh() {
    coalesced_.done();
    SidebarModels& models = parts_.models;
    section_ = models.section();
    const std::optional<MusicResource> station = models.playingStation();
    // Upcoming station songs are read only while a station plays; otherwise the list is empty and
    // playsStation is false.
    const std::vector<Track> stationUpcoming = station ? models.stationUpcoming() : std::vector<Track>{};
    const SidebarContentState::Inputs inputs{.snapshot = models.snapshot(),
                                             .section = section_,
                                             .queue = models.queue(),
                                             .playsStation = station.has_value(),
                                             .stationUpcoming = stationUpcoming,
                                             .filter = filterText_,
                                             .importedLimit = importedLimit_,
                                             .activityLimit = activityLimit_,
                                             .now = models.now(),
                                             .timeZone = parts_.timeZone ? *parts_.timeZone : localZone_,
                                             .locale = locale()};
    state_ = SidebarContentState::of(inputs);

    const bool playlists = section_ == SidebarSection::playlists;
    tabs_->setSelected(section_);
    // The list is named after the tab it shows, so a reader that Tabs into it hears which.
    list_->setAccessibleName(title(section_));
    heading_->setContent(state_.header.title, state_.header.count, state_.header.isEndless);
    newPlaylist_->setVisible(playlists);
    filter_->setVisible(playlists);

    const QueueState& queue = models.queue();
    // True when entries remain from upcomingStart on: 5 entries with a start of 2 leave three
    // songs above the footer, while a start of 5 leaves none and hides the rail.
    const bool followsSongs = queue.entries.size() > state_.upcomingStart;
    list_->setFooter(ContinuationFooterState::of(models.continuesWithStation(), models.upcoming(), queue, followsSongs));
    if (playlists) {
        const UserSnapshot& snapshot = models.snapshot();
        // Takes the full lists beside the filtered ones, and the same filter text and imported
        // limit as the state above, so the keyboard order is worked out from the same inputs as
        // the rows.
        list_->setFocusOrder(SidebarPlaylistRules::focusOrder(
            snapshot.playlists, SidebarPlaylistRules::filteredPlaylists(snapshot.playlists, filterText_),
            snapshot.libraryResources, SidebarPlaylistRules::importedPlaylists(snapshot.libraryResources, filterText_),
            importedLimit_));
    } else {
        // Cleared on the other tabs, so the playlists' order doesn't linger where those rows
        // aren't shown.
        list_->setFocusOrder({});
    }
    list_->setWalksActivity(!playlists);
    list_->setItems(state_.items, state_.upcomingStart);
    scheduleRestEnd();
}

std::optional<int> SessionSidebar::restTimerInterval() const {
    if (!restTimer_.isActive()) return std::nullopt;
    // The whole interval the timer was started with, not the time left on it.
    return restTimer_.interval();
}

void SessionSidebar::scheduleRestEnd() {
    // Stopping first means that a state without a coming rest end leaves no old timer running.
    restTimer_.stop();
    if (!state_.nextRestEnd) return;
    const double seconds = state_.nextRestEnd->timeIntervalSince1970() - parts_.models.now().timeIntervalSince1970();
    // Past the rest's end, by a little, so the list built then no longer holds it.
    const double milliseconds = std::clamp(std::ceil(seconds * 1000) + 1, 0.0, double(std::numeric_limits<int>::max()));
    // An end 2.0004 seconds away gives ceil(2000.4) + 1 = 2002 ms, and one already past gives 0,
    // which fires on the next turn. The upper bound is what an int holds, about 24.8 days, so a
    // 90-day rest fires early; that refresh finds the rest still listed and sets the timer again.
    restTimer_.start(int(milliseconds));
}

void SessionSidebar::confirmDelete(const LocalPlaylist& playlist) {
    // At most one confirmation is open: asking about another playlist closes the first without
    // deleting anything. The pointer is a QPointer and turns null once the closed box deletes
    // itself.
    if (confirmation_) confirmation_->close();
    auto* box = new QMessageBox(window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    SessionAlert::style(*box);
    // The playlist's name as written, in the title of the alert.
    box->setWindowTitle(QString::fromStdString(playlist.name));
    box->setText(tr("Delete local playlist?"));
    box->setInformativeText(tr("This removes the playlist from Lorvane. Your Apple Music library is unchanged."));
    // Copied, because the button is pressed long after this method has returned and the playlist
    // reference may be gone by then.
    const UUID id = playlist.id;
    SessionAlert::addButton(*box, tr("Delete"), QMessageBox::DestructiveRole, this,
                            [this, id] { parts_.models.deletePlaylist(id); });
    // Return keeps the playlist: deleting takes a deliberate choice of "Delete".
    QPushButton* cancel = SessionAlert::addButton(*box, tr("Cancel"), QMessageBox::RejectRole, this, {});
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    confirmation_ = box;
    // open() returns at once, and the answer arrives through the buttons' handlers.
    box->open();
}

void SessionSidebar::fitNewPlaylistButton() {
    // The "+" grows with the text; the margin around it stays.
    const double scale = TextScale::of(newPlaylist_->font(), SessionContentMetrics::controlFont());
    // A scale of 1.25 adds lround(4) = 4, giving 52 by 36; a scale of 1 adds nothing. Both sides
    // grow by the same amount.
    const int growth = int(std::lround(16 * (scale - 1)));
    newPlaylist_->setFixedSize(48 + growth, 32 + growth);
}

QSize SessionSidebar::sizeHint() const {
    // Counts up to three digits; a longer one may push a title to its ellipsis.
    constexpr int countDigits = 3;
    double widest = 0;
    for (const SidebarSection section : {SidebarSection::playlists, SidebarSection::queue, SidebarSection::history,
                                         SidebarSection::liked, SidebarSection::disliked, SidebarSection::resting}) {
        // Every section's title is measured, not just the open one, so the width asked for doesn't
        // change from tab to tab.
        widest = std::max(widest, heading_->naturalWidth(title(section), countDigits));
    }
    // The button's width counts even on tabs that hide it, for the same reason. A widest title of
    // 180.2 rounds up to 181, and 181 + 16 + 48 + 24 gives 269 at the default text size.
    const int header = static_cast<int>(std::ceil(widest)) + headerSpacing + newPlaylist_->width() + headerTrailing;
    return {header, QWidget::sizeHint().height()};
}

}  // namespace lorvane
