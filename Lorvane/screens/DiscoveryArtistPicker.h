// The "Choose artists" sheet: a search of the catalog's artists after a short pause in typing,
// each found artist with "Pin" or "Unpin". It writes nothing but pins; Done, Return and Escape
// close it, and the presenter refreshes discoveries.
#pragma once

#include <QDialog>

#include "Lorvane/pages/PageClock.h"
#include "Lorvane/screens/DiscoveryArtistSearch.h"
#include "Lorvane/screens/DiscoveryParts.h"
#include "Lorvane/tracks/ArtworkLoader.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace lorvane {

class SessionButton;

class DiscoveryArtistPicker final : public QDialog {
    Q_OBJECT
public:
    static constexpr int width = 544;
    static constexpr int listHeight = 240;
    // On a screen too low for the sheet the list gives way to this, one artist's row.
    static constexpr int leastListHeight = 40;
    static constexpr int margin = 24;

    DiscoveryArtistPicker(DiscoveryParts& parts, ArtworkLoader* artwork, QWidget* parent = nullptr);

    DiscoveryArtistSearch& search() { return search_; }
    QLineEdit* field() const { return field_; }
    QWidget* spinner() const { return spinner_; }
    QLabel* failure() const { return failure_; }
    QScrollArea* results() const { return results_; }
    SessionButton* pinButton(int index) const;
    SessionButton* doneButton() const { return done_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Never taller than the screen it opens on: the list gives way, so that the field and "Done"
    // stay in view.
    void fitToScreen();
    void refresh();
    void refreshPins();

    DiscoveryParts& parts_;
    ArtworkLoader* artwork_{};
    DiscoveryArtistSearch search_;
    QLineEdit* field_{};
    QWidget* spinner_{};
    QLabel* failure_{};
    QScrollArea* results_{};
    std::vector<std::pair<MusicResource, SessionButton*>> rows_{};
    SessionButton* done_{};
};

}  // namespace lorvane
