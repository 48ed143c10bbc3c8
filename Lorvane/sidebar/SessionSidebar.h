// The window's left column: the tab strip, the open tab's header (with the new-playlist button on
// the playlists tab), the playlist filter, and one virtual list of the open tab's rows. It
// rebuilds its plain state once per event-loop turn after any change it shows, and once more when
// the earliest rest it lists ends.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>

#include "Lorvane/sidebar/LocalTimeZone.h"
#include "Lorvane/sidebar/PlaylistDragSession.h"
#include "Lorvane/sidebar/SidebarContentState.h"
#include "Lorvane/sidebar/SidebarHeading.h"
#include "Lorvane/sidebar/SidebarListView.h"
#include "Lorvane/sidebar/SidebarModels.h"
#include "Lorvane/sidebar/SidebarTabs.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "LorvaneCore/foundation/Log.h"

namespace lorvane {

class SessionSidebar final : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        SidebarModels& models;
        TrackRowModels& rows;
        ArtworkLoader* artwork = nullptr;
        // None: the desktop's time zone.
        const TimeZone* timeZone = nullptr;
        Log dragLog{"DragDrop", nullptr};
        Log playlistLog{"PlaylistDragDrop", nullptr};
    };

    explicit SessionSidebar(Parts parts, QWidget* parent = nullptr);

    SidebarTabs& tabs() { return *tabs_; }
    SidebarHeading& heading() { return *heading_; }
    SessionButton& newPlaylistButton() { return *newPlaylist_; }
    SessionField& filterField() { return *filter_; }
    // As wide as every section's title needs on its one line beside a count and the header's
    // button: a larger type size asks the window for a wider column.
    QSize sizeHint() const override;
    SidebarListView& list() { return *list_; }
    PlaylistDragSession& dragSession() { return dragSession_; }
    QMessageBox* deleteConfirmation() const { return confirmation_; }
    const SidebarContentState& state() const { return state_; }
    std::size_t importedLimit() const { return importedLimit_; }
    std::size_t activityLimit() const { return activityLimit_; }
    // When the list must be derived again because a rest ends; none while nothing waits.
    std::optional<int> restTimerInterval() const;

    // Reads the models again now.
    void refresh();
    // The delete confirmation for the playlist (a window-modal alert).
    void confirmDelete(const LocalPlaylist& playlist);

signals:
    // The new-playlist button: the window asks for the name.
    void newPlaylistRequested();
    void renameRequested(const LocalPlaylist& playlist);

private:
    static constexpr int headerSpacing = 16;
    static constexpr int headerTrailing = 24;

    void sectionChanged();
    void scheduleRestEnd();
    // The new-playlist button is 48 by 32 points at the default text size and grows as its "+" does.
    void fitNewPlaylistButton();

    Parts parts_;
    LocalTimeZone localZone_;
    PlaylistDragSession dragSession_;
    SidebarTabs* tabs_;
    SidebarHeading* heading_;
    SessionButton* newPlaylist_;
    SessionField* filter_;
    SidebarListView* list_;
    QPointer<QMessageBox> confirmation_;
    QTimer restTimer_;
    SidebarContentState state_;
    std::string filterText_;
    std::size_t importedLimit_ = SidebarContentState::page;
    std::size_t activityLimit_ = SidebarContentState::page;
    SidebarSection section_;
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
