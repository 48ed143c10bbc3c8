// What the content pane asks of the application beyond its models (Apple Music access, a page's
// retry, the access check behind the availability notice, the Apple Music settings, the search
// field), and the two cards home and the browse page put before their content: the library-import
// card and the listening-history notice, built here over the models in `Cards`. The composition
// root implements the asks and gives the models; a pane given no models draws neither card.
#pragma once

#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/screens/ImportCardView.h"
#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/navigation/PageLoad.h"

#include <optional>

class QWidget;

namespace lorvane {

class ContentPaneActions {
public:
    // What the cards are built over.
    struct Cards {
        ImportCardView::Parts importCard;
        ListeningHistoryNoticeParts listeningHistory;
    };

    ContentPaneActions() = default;
    explicit ContentPaneActions(Cards cards) : cards_(std::move(cards)) {}
    virtual ~ContentPaneActions() = default;

    virtual void requestAuthorization() = 0;
    // Asks for access when the load lacks permission, else reads the page again.
    virtual void retryPage(const PageLoad& load) = 0;
    virtual void refreshAccess() = 0;
    virtual void openMusicSettings() = 0;
    // Moves focus to the catalog search field; nothing while no window offers it.
    virtual void focusSearch() {}

    // The list's import prompt, where the card is drawn: a prompt without one must not take the
    // page's place.
    std::optional<LibraryImportCard> drawnPrompt(std::optional<LibraryImportCard> prompt) const {
        return cards_ ? prompt : std::nullopt;
    }
    // The card for the prompt; asked only for a drawn one.
    QWidget* importCard(LibraryImportCard card, QWidget* parent);
    // The notice on whether plays here count in the Apple Music listening history, with "Got it";
    // the home page decides when it shows. None without the cards' models.
    QWidget* listeningHistoryNotice(QWidget* parent);

protected:
    // For a pane's actions whose models come after them.
    void drawCards(Cards cards) { cards_.emplace(std::move(cards)); }

private:
    std::optional<Cards> cards_{};
};

}  // namespace lorvane
