// The home page: the library-import card, the greeting header with the library's counts and its
// one action, the user's pins, the user's local playlists, what was recently played (with the
// home read's notice) and songs from the user's favourites and history; an empty state closes an
// empty home while Apple Music is not connected.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/PageClock.h"
#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/state/AppState.h"
#include "Lorvane/screens/ContentPage.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/DiscoveryHomeSection.h"
#include "Lorvane/screens/HomePageState.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MusicDropModels.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneAsync/Executor.h"

class QLabel;

namespace lorvane {


class HomeContent final : public QWidget, public ContentPage {
    Q_OBJECT
public:
    struct Parts {
        Navigation& navigation;
        Library& library;
        UserData& userData;
        const AccessState& access;
        ResourceCardActions& cards;
        Collections& collections;
        TrackRowModels& songs;
        ContentPaneActions& actions;
        async::Executor& executor;
        async::ContinuousClock& clock;
        ArtworkLoader* artwork = nullptr;
        // Whether the launch has settled the library's refresh (none: it has), and the error line
        // the window shows as an alert (a playlist card's failed drop).
        AppState* state = nullptr;
        // Drops on the playlist cards; none: they take no drops.
        MusicDropModels* drops = nullptr;
        // The discovery block's models; without them home has no discovery block.
        DiscoveryParts* discovery = nullptr;
    };

    // Pinned items share the width in as many columns of at least this width as fit.
    static constexpr int pinnedColumnWidth = 230;

    explicit HomeContent(Parts parts, QWidget* parent = nullptr);
    ~HomeContent() override;

    QWidget* pageHeader() override { return this; }
    // Builds the blocks again when what they show changed.
    void refresh() override;
    const HomePageState& state() const { return state_; }
    SessionButton* headerAction() const { return headerAction_; }
    QLabel* countLabel(int index) const;
    DiscoveryHomeSection* discovery() const { return discovery_; }

signals:
    // The header's "Open library" opened the library's songs: the keys go to that page's filter.
    void libraryOpened();

private:
    class HomeTrackSource;

    HomePageState::Inputs inputs();
    std::string contentKey();
    void build();
    QWidget* header();
    QWidget* pinned();
    QWidget* playlists();
    QWidget* recent();
    QWidget* favorites();
    void showAll(BrowseCollection collection);

    Parts parts_;
    HomePageState state_{};
    std::string key_{};
    std::unique_ptr<HomeTrackSource> trackSource_{};
    QPointer<TrackListView> songs_{};
    QPointer<SessionButton> headerAction_{};
    QPointer<PageLoadNotice> recentNotice_{};
    QList<QLabel*> counts_{};
    // Kept across rebuilds of the other blocks: it holds its settled height and its sheets.
    QPointer<DiscoveryHomeSection> discovery_{};
};

}  // namespace lorvane
