// The page of one of the user's own playlists: header (artwork, "Local playlist", name, count),
// Play, Shuffle and the filter, the empty notice or the songs as a virtual list with their moves
// and removal, "Load more", and "Add to playlist" with its song picker. Edits go through
// Collections by the playlist's id; the page reads the stored playlist again after each change
// and keeps only its filter and its sheet.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/ContentUnavailable.h"
#include "Lorvane/screens/PlaylistSongPickerSheet.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/pages/LocalPlaylistPageState.h"
#include "Lorvane/pages/PlaylistEntrySource.h"
#include "Lorvane/pages/ScrollBody.h"
#include "Lorvane/screens/ContentPage.h"
#include "Lorvane/screens/SongPageParts.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "Lorvane/tracks/MusicDropModels.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"

class QMenu;

namespace lorvane {

class LocalPlaylistContent final : public QObject, public ContentPage {
    Q_OBJECT
public:
    using Parts = SongPageParts;

    LocalPlaylistContent(Parts parts, UUID playlistID, QObject* parent = nullptr);
    ~LocalPlaylistContent() override;

    const UUID& playlistID() const { return playlistID_; }
    // The stored playlist, or an empty one once it is gone.
    const LocalPlaylist& playlist() const { return *playlist_; }
    const LocalPlaylistPageState& state() const { return state_; }
    const std::string& filter() const { return filter_; }

    // Built once; the empty notice or the songs' heading shows as the playlist has songs, and
    // its list exists from its first song on.
    QWidget* pageHeader() override { return header_; }
    ScrollBody* body() override;
    QWidget* pageFooter() override { return footer_; }
    // Takes the models' values into the blocks.
    void refresh() override;

    // The blocks on screen.
    QLabel* nameLabel() const { return name_; }
    QLabel* countLabel() const { return count_; }
    ResourceCollectionBar* bar() const { return bar_; }
    CollectionFilterBar* filterBar() const override;
    ContentUnavailable* emptyNotice() const { return filled() ? nullptr : empty_.data(); }
    SessionContentSectionHeader* songsHeader() const { return filled() ? songsHeader_.data() : nullptr; }
    TrackListView* songList() const { return filled() ? list_.data() : nullptr; }
    SessionButton* loadMoreButton() const { return loadMore_; }
    SessionButton* addButton() const { return add_; }
    PlaylistSongPickerSheet* picker() const { return picker_; }

    // The row menu's actions, by row of the list.
    void moveUp(int row);
    void moveDown(int row);
    void remove(int row);
    void setFilter(const QString& text);
    // "Add to playlist": opens the song picker, window-modal.
    void openSongPicker(QWidget* over);
    // The entry a drop at this row goes before: the row's entry, or none below the rows.
    std::optional<UUID> dropTarget(int row) const;

private:
    using MoveRule = LocalPlaylistPageState::MoveTarget (*)(const LocalPlaylist&, std::size_t);
    bool filled() const { return !playlist_->entries.empty(); }
    void buildHeader();
    void buildFooter();
    void buildList();
    void move(int row, MoveRule rule);
    void resync();
    void rowActions(QMenu& menu, int row);
    bool receiveDrop(const MusicDrag& drag, const std::optional<UUID>& before);
    void showError(const QString& message);

    Parts parts_;
    UUID playlistID_;
    const LocalPlaylist* playlist_;
    std::string filter_{};
    std::vector<std::size_t> filtered_{};
    LocalPlaylistPageState state_{};
    PlaylistEntrySource source_;
    std::unique_ptr<ScrollBody> body_{};

    QPointer<QWidget> header_{};
    QPointer<QWidget> footer_{};
    QPointer<ArtworkView> artworkView_{};
    QPointer<QLabel> name_{};
    QPointer<QLabel> count_{};
    QPointer<ResourceCollectionBar> bar_{};
    QPointer<ContentUnavailable> empty_{};
    QPointer<SessionContentSectionHeader> songsHeader_{};
    QPointer<TrackListView> list_{};
    QPointer<SessionButton> loadMore_{};
    QPointer<SessionButton> add_{};
    QPointer<PlaylistSongPickerSheet> picker_{};
    std::optional<UUID> dropBefore_{};
};

}  // namespace lorvane
