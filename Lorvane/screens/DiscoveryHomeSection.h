// The discovery block of the home page: its title with "Your universe", the status line, the main
// area the controller's phase chooses (placeholder, failure, empty state, or the root chips and
// the suggestion rows) and the footer. It keeps the height it settled at while a reload has
// cleared the suggestions, and presents the universe sheet and the artist picker from the
// controller's flags.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/screens/DiscoveryArtistPicker.h"
#include "Lorvane/screens/DiscoveryHomeState.h"
#include "Lorvane/screens/DiscoveryParts.h"
#include "Lorvane/screens/DiscoveryUniverseSheet.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/views/CoalescedRefresh.h"

class QLabel;
class QVBoxLayout;

namespace lorvane {

class SessionButton;

class DiscoveryHomeSection final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        DiscoveryParts& discovery;
        ResourceCardActions& cards;
        ArtworkLoader* artwork = nullptr;
    };

    explicit DiscoveryHomeSection(Parts parts, QWidget* parent = nullptr);
    ~DiscoveryHomeSection() override;

    void refresh();
    const DiscoveryHomeState& state() const { return state_; }
    static DiscoveryHomeState::Inputs inputsOf(const DiscoveryController& discoveries, bool allowed);

    SessionButton* universeButton() const { return universe_; }
    QLabel* statusLabel() const { return status_; }
    QWidget* mainArea() const { return main_; }
    // "For you" first, then a chip per root shown.
    const QList<SessionButton*>& chips() const { return chipButtons_; }
    // The suggestion rows, built once; hidden while the state leaves them out.
    QWidget* albumRow() const { return albumRow_; }
    QWidget* playlistRow() const { return playlistRow_; }
    std::optional<int> settledHeight() const { return settledHeight_; }
    DiscoveryUniverseSheet* universeSheet() const { return sheet_; }
    DiscoveryArtistPicker* artistPicker() const { return picker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMain();
    QWidget* failureNotice(QWidget* parent);
    QWidget* emptyState(QWidget* parent);
    QWidget* chipRow(QWidget* parent);
    void fillMain();
    void fillChips();
    void fillRow(QWidget* row, bool shown, bool albums);
    void present();

    Parts parts_;
    DiscoveryHomeState state_{};
    QVBoxLayout* column_{};
    SessionButton* universe_{};
    QWidget* spinner_{};
    QLabel* status_{};
    QWidget* main_{};
    QWidget* placeholder_{};
    QWidget* failure_{};
    QLabel* failureText_{};
    QWidget* empty_{};
    QWidget* chips_{};
    QWidget* chipStrip_{};
    QList<SessionButton*> chipButtons_{};
    // The root each chip selects, "For you" first.
    std::vector<std::optional<std::string>> chipRoots_{};
    QWidget* albumRow_{};
    QWidget* playlistRow_{};
    QWidget* noNewPaths_{};
    std::optional<int> settledHeight_{};
    QPointer<DiscoveryUniverseSheet> sheet_{};
    QPointer<DiscoveryArtistPicker> picker_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
