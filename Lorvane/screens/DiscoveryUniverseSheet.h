// The "Your universe" sheet: the artists that feed discoveries with a switch each, the way on to
// choosing artists, learning from listening on or off, and starting discoveries over. It keeps no
// state: every switch writes a choice through the controller and the sheet is drawn again when
// the controller republishes.
#pragma once

#include <QDialog>

#include "Lorvane/screens/DiscoveryParts.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/views/CoalescedRefresh.h"

class QScrollArea;
class QVBoxLayout;

namespace tamsel {
class SwitchToggle;
}

namespace lorvane {

class SessionButton;

class DiscoveryUniverseSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int width = 544;
    static constexpr int maximumHeight = 720;

    DiscoveryUniverseSheet(DiscoveryParts& parts, ArtworkLoader* artwork, QWidget* parent = nullptr);

    // The root list's height for n roots: rows 40 high, 16 apart, scrolling beyond four.
    static int rootListHeight(std::size_t roots);

    QScrollArea* rootList() const { return rootList_; }
    tamsel::SwitchToggle* learningSwitch() const { return learning_; }
    tamsel::SwitchToggle* rootSwitch(int index) const;
    SessionButton* chooseArtistsButton() const { return choose_; }
    SessionButton* startOverButton() const { return startOver_; }
    SessionButton* doneButton() const { return done_; }

    void refresh();
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* rootsSection(QWidget* parent);
    QWidget* rootRow(const DiscoveryRoot& root, QWidget* parent);
    void record(const DiscoveryChoice& choice);

    DiscoveryParts& parts_;
    ArtworkLoader* artwork_{};
    QScrollArea* scroll_{};
    QWidget* content_{};
    QWidget* doneRow_{};
    QScrollArea* rootList_{};
    tamsel::SwitchToggle* learning_{};
    std::vector<tamsel::SwitchToggle*> rootSwitches_{};
    SessionButton* choose_{};
    SessionButton* startOver_{};
    SessionButton* done_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
