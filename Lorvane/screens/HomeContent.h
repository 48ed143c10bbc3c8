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
#include "Lorvane/screens/PaneCards.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MusicDropModels.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneAsync/Executor.h"

class QLabel;
class QVBoxLayout;

namespace lorvane {

class ActionBesideTitle;
class ContentUnavailable;
class ResourceCard;
class SessionContentSection;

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
        // The import card's and the listening-history notice's models; none: home draws neither.
        const PaneCards* paneCards;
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
    // Shows, hides and fills the blocks, which are built once: a new pin, a renamed playlist or
    // a finished import changes what they show, never which widgets show it.
    void refresh() override;
    const HomePageState& state() const { return state_; }
    // The header's action and counts while the header shows.
    SessionButton* headerAction() const;
    QLabel* countLabel(int index) const;
    DiscoveryHomeSection* discovery() const { return discovery_; }

signals:
    // The header's "Open library" opened the library's songs: the keys go to that page's filter.
    void libraryOpened();

private:
    class HomeTrackSource;

    HomePageState::Inputs inputs();
    void buildHeader();
    void buildPinned();
    void buildPlaylists();
    void buildRecent();
    void buildFavorites();
    SessionButton* pinRow();
    void fillNotice();
    void fillImportCard();
    void fillHeader();
    void fillPins();
    void fillPlaylists();
    void fillRecent();
    void acceptDrops(ResourceCard& card);
    void showAll(BrowseCollection collection);

    Parts parts_;
    HomePageState state_{};
    QVBoxLayout* column_{};
    // Asked of the actions while they show: the notice goes for good when dismissed.
    QPointer<QWidget> notice_{};
    QPointer<ImportCardView> importCard_{};
    QWidget* header_{};
    QLabel* subtitle_{};
    SessionButton* headerAction_{};
    ActionBesideTitle* actionFit_{};
    QList<QLabel*> counts_{};
    QList<QLabel*> countWords_{};
    SessionContentSection* pinned_{};
    QWidget* pinGrid_{};
    QList<SessionButton*> pinRows_{};
    // What the pinned rows show, in their order.
    std::vector<MusicResource> pinResources_{};
    // Kept across refreshes: it holds its settled height and its sheets.
    QPointer<DiscoveryHomeSection> discovery_{};
    SessionContentSection* playlists_{};
    QWidget* playlistRow_{};
    ResourceCardActions* playlistCards_{};
    SessionContentSection* recent_{};
    PageLoadNotice* recentNotice_{};
    QWidget* recentRow_{};
    SessionContentSection* favorites_{};
    std::unique_ptr<HomeTrackSource> trackSource_{};
    QPointer<TrackListView> songs_{};
    ContentUnavailable* empty_{};
};

}  // namespace lorvane
