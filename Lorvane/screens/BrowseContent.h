// The main window's content pane: whatever page navigation has open, in one scroll area ("Music
// browser"). Above every page the connect card while access is missing and the availability
// notice while playback is not possible; then Explore, a local playlist, home, or the browse page.
// The pane observes the models through one coalesced refresh, keeps one page object per page kind
// (a local playlist's for its playlist) and only switches between them: every page follows
// ContentPage and computes its own state, so a load finishing or a filter typed keeps its blocks,
// the keys and the scroll. The pane computes only the notices and which page shows.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/screens/BrowsePage.h"
#include "Lorvane/screens/CatalogExploreContent.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/ContentPage.h"
#include "Lorvane/screens/ContentPaneState.h"
#include "Lorvane/screens/PaneCards.h"
#include "Lorvane/screens/HomeContent.h"
#include "Lorvane/screens/LocalPlaylistContent.h"
#include "Lorvane/screens/ModelResourceCards.h"
#include "Lorvane/screens/SongPageParts.h"
#include "Lorvane/views/CoalescedRefresh.h"

namespace lorvane {

class BrowseContent final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        // Also what a local playlist's page is built over.
        SongPageParts page;
        Search& search;
        Library& library;
        Explore& explore;
        ContentPaneActions& actions;
        DiscoveryParts* discovery = nullptr;
        // The models of the import card and the listening-history notice; none: no page draws them.
        const PaneCards* cards = nullptr;
    };

    explicit BrowseContent(Parts parts, QWidget* parent = nullptr);
    ~BrowseContent() override;

    // Reads the models now; their signals reach it once per event-loop turn.
    void refresh();

    const ContentPaneState& state() const { return state_; }
    PageScrollArea& scrollArea() const { return *scroll_; }
    ContentPaneState::Inputs inputs();

    // The page on screen, by its kind.
    BrowsePage* browsePage() const { return shownBrowse() ? browse_.get() : nullptr; }
    HomeContent* home() const { return shown_ == home_.data() ? home_.data() : nullptr; }
    // The open local playlist's page.
    LocalPlaylistContent* playlist() const { return playlist_.get(); }
    CatalogExploreContent* explorePage() const { return shown_ == explore_.data() ? explore_.data() : nullptr; }
    ArtistCatalogContent* artistCatalog() const { return shownBrowse() ? browse_->artistCatalog() : nullptr; }

private:
    // What a page's blocks are built for.
    struct PageKey {
        ContentPaneState::Page page = ContentPaneState::Page::home;
        std::string scope;
        bool operator==(const PageKey&) const = default;
    };

    bool shownBrowse() const { return browse_ && shown_ == browse_.get(); }
    PageKey pageKey(const ContentPaneState& state) const;
    ContentPage& pageFor(const ContentPaneState& state);
    void place(ContentPage& page);
    void switchTo(ContentPage& page);
    void applyState();
    void applyNotices();

    Parts parts_;
    ModelResourceCards cards_;
    PageScrollArea* scroll_{};
    // The scroll area's header: the notices, then each page's header, only the shown one visible.
    QWidget* top_{};
    QPointer<QWidget> noticesBox_{};
    QPointer<QWidget> connectCard_{};
    QPointer<QWidget> availability_{};
    ContentPaneState state_{};
    std::optional<PageKey> key_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};

    // One page object per kind, made when first shown; home and Explore follow their models while
    // other pages show, so coming back neither deletes nor builds them.
    QPointer<HomeContent> home_{};
    QPointer<CatalogExploreContent> explore_{};
    std::unique_ptr<BrowsePage> browse_{};
    // Kept while the same playlist stays open, so its filter survives a change of its layout.
    std::unique_ptr<LocalPlaylistContent> playlist_{};
    ContentPage* shown_ = nullptr;
    // Set when a page was opened for typing into: the next page built with a filter takes the keys.
    bool focusesFilter_ = false;
};

}  // namespace lorvane
