// The card through which the user meets the library import, one face per kind: the invitation,
// the running import with its stages, arrivals, "Stop" and elapsed time, and how the last import
// ended (stopped, closed, failed, empty, completed) with the actions that fit. The page passes
// the kind; the card follows the import's status and the access grant by itself.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/ImportCardSurface.h"
#include "Lorvane/pages/ImportProgressLists.h"
#include "Lorvane/pages/ImportTexts.h"
#include "Lorvane/pages/ImportRunPieces.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/pages/PageClock.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/library/LibraryImportCard.h"

namespace lorvane {

class ImportCardView final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Library& library;
        const AccessState& access;
        Explore& explore;
        const WallClock& wallClock;
        PageClock clock;
        std::function<void()> requestAuthorization;
        // Starting from the invitation also counts as having seen the listening-history note.
        std::function<void()> dismissListeningHistoryNotice;
        // Moves focus to the catalog search field; empty while no window offers it.
        std::function<void()> focusSearch{};
    };

    ImportCardView(Parts parts, LibraryImportCard card, QWidget* parent = nullptr);

    LibraryImportCard card() const { return card_; }
    // The texts and buttons of the face on screen.
    QLabel* kicker() const { return kicker_; }
    QLabel* title() const { return title_; }
    QLabel* body() const { return body_; }
    SessionButton* primaryButton() const { return primary_; }
    SessionButton* notNowButton() const { return notNow_; }
    SessionButton* stopButton() const { return stop_; }
    ImportStepList* steps() const { return steps_; }
    ImportArrivalList* arrivals() const { return arrivals_; }
    ImportElapsed* elapsed() const { return elapsed_; }
    QWidget* accessNote() const { return accessNote_; }
    QWidget* meanwhile() const { return meanwhile_; }

    // Reads the status and the access grant again.
    void refresh();

private:
    void build();
    QWidget* buildRunning();
    // The arrivals beside the stages at the type size they fit at, else under them.
    void fitLists();
    QWidget* buildOutcome();
    QWidget* buildCompleted();
    // The hero, kicker, title and body of an outcome or the completed face.
    void addHeading(ImportCardSurface& card, ImportArtState art, const ImportTexts::Face& face);
    QWidget* accessNoteBlock(QWidget* parent);
    void primaryPressed();
    std::string shapeKey() const;

    Parts parts_;
    LibraryImportCard card_;
    std::string shape_{};
    QPointer<QWidget> face_{};
    QPointer<QLabel> kicker_{};
    QPointer<QLabel> title_{};
    QPointer<QLabel> body_{};
    QPointer<SessionButton> primary_{};
    QPointer<SessionButton> notNow_{};
    QPointer<SessionButton> stop_{};
    QPointer<QBoxLayout> lists_{};
    QPointer<ImportStepList> steps_{};
    QPointer<ImportArrivalList> arrivals_{};
    QPointer<ImportElapsed> elapsed_{};
    QPointer<QWidget> accessNote_{};
    QPointer<QWidget> meanwhile_{};
};

}  // namespace lorvane
