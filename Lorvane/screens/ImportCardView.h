// The card through which the user meets the library import, one face per kind: the invitation,
// the running import with its stages, arrivals, "Stop" and elapsed time, and how the last import
// ended (stopped, closed, failed, empty, completed) with the actions that fit. The page passes
// the kind, and the next one as the import moves on; the card follows the import's status and the
// access grant by itself.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/ImportCardSurface.h"
#include "Lorvane/pages/ImportInvitationCard.h"
#include "Lorvane/pages/ImportProgressLists.h"
#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/ImportRunPieces.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/pages/PageClock.h"
#include "Lorvane/state/SettingsActions.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibraryImportCard.h"

namespace lorvane {

class ContentPaneActions;

class ImportCardView final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Library& library;
        const AccessState& access;
        Explore& explore;
        // Starting from the invitation also counts as having seen the listening-history note.
        SettingsActions& settings;
        const WallClock& wallClock;
        PageClock clock;
    };

    // `actions` asks for access.
    ImportCardView(Parts parts, ContentPaneActions& actions, LibraryImportCard card, QWidget* parent = nullptr);

    LibraryImportCard card() const { return card_; }
    // Shows the face of `card`, built the first time it shows and kept for the next: an import
    // that finishes turns the running card into the completed one in place.
    void setCard(LibraryImportCard card);
    // The texts and buttons of the face on screen.
    QLabel* kicker() const { return face().kicker; }
    QLabel* title() const { return face().title; }
    QLabel* body() const { return face().body; }
    SessionButton* primaryButton() const { return face().primary; }
    SessionButton* notNowButton() const { return face().notNow; }
    SessionButton* stopButton() const { return face().stop; }
    ImportStepList* steps() const { return shows(face().steps); }
    ImportArrivalList* arrivals() const { return shows(face().arrivals); }
    ImportElapsed* elapsed() const { return shows(face().elapsed); }
    QWidget* accessNote() const { return shows(face().accessNote); }
    QWidget* meanwhile() const { return face().meanwhile; }

    // Reads the status and the access grant again.
    void refresh();

signals:
    // The empty library's "Search songs": the keys should go to the catalog search field.
    void searchRequested();

private:
    // One face's blocks; those a status or access grant does not call for are hidden, not absent.
    struct Face {
        QWidget* widget{};
        ImportInvitationCard* invitation{};
        QLabel* kicker{};
        QLabel* title{};
        QLabel* body{};
        SessionButton* primary{};
        SessionButton* notNow{};
        SessionButton* stop{};
        QBoxLayout* lists{};
        ImportStepList* steps{};
        ImportArrivalList* arrivals{};
        ImportElapsed* elapsed{};
        QWidget* accessNote{};
        QWidget* meanwhile{};
        ImportTotalsRow* totals{};
    };
    template <typename Block>
    static Block* shows(Block* block) {
        return block && !block->isHidden() ? block : nullptr;
    }
    const Face& face() const;
    Face build();
    Face buildRunning();
    // The arrivals beside the stages at the type size they fit at, else under them.
    void fitLists();
    Face buildOutcome();
    Face buildCompleted();
    // The hero, kicker, title and body of an outcome or the completed face.
    void addHeading(Face& face, ImportCardSurface& card, ImportArtState art, const ImportTexts::Face& texts);
    QWidget* accessNoteBlock(QWidget* parent);
    void primaryPressed();

    Parts parts_;
    ContentPaneActions& actions_;
    LibraryImportCard card_;
    std::map<LibraryImportCard, Face> faces_{};
};

}  // namespace lorvane
