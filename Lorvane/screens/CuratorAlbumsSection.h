// The albums found in an opened curator's playlists, under its playlists on the Explore page: the
// heading, the card grid, the status under it and the limits note. The block owns the discovery's
// task for its curator: a new catalog generation cancels the running one before the next starts,
// and the block's end cancels the discovery when it still belongs to this curator.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "Lorvane/explore/Explore.h"
#include "Lorvane/pages/ListResourceSource.h"
#include "Lorvane/pages/PageClock.h"
#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/screens/CuratorAlbumsState.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/views/CoalescedRefresh.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskHandle.h"

class QLabel;

namespace lorvane {

class SessionButton;

class CuratorAlbumsSection final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Explore& explore;
        ResourceCardActions& cards;
        async::Executor& executor;
        PageClock clock;
        ArtworkLoader* artwork = nullptr;
    };

    CuratorAlbumsSection(CatalogExploreItem curator, Parts parts, QWidget* parent = nullptr);
    ~CuratorAlbumsSection() override;

    void refresh();
    const CuratorAlbumsState& state() const { return state_; }
    const std::string& taskKey() const { return key_; }
    ResourceGridView* grid() const { return grid_; }
    SessionButton* loadMoreButton() const { return loadMore_; }
    SessionButton* tryAgainButton() const { return tryAgain_; }
    // The status line shown, empty when none.
    QString statusText() const;

private:
    void restartTask();
    void continueDiscovery();
    QLabel* muted(const QString& text, bool callout);

    CatalogExploreItem curator_;
    Parts parts_;
    CuratorAlbumsState state_{};
    std::string key_{};
    // The discovery's context the grid last showed: another one is a new list, not a grown one.
    std::optional<std::string> shownContext_{};
    async::TaskHandle<void> task_{};
    ListResourceSource source_;
    ResourceGridView* grid_{};
    QWidget* progress_{};
    QLabel* failure_{};
    SessionButton* tryAgain_{};
    QLabel* partial_{};
    QLabel* limit_{};
    SessionButton* loadMore_{};
    QLabel* empty_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
