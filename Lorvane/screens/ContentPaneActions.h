// What the content pane asks of the application beyond its models: Apple Music access, a page's
// retry, the access check behind the availability notice, the Apple Music settings, the
// library-import card, which the import screens build, and the home page's listening-history
// notice, which the preferences build. The composition root implements it.
#pragma once

#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/navigation/PageLoad.h"

#include <optional>

class QWidget;

namespace lorvane {

class ContentPaneActions {
public:
    virtual ~ContentPaneActions() = default;

    virtual void requestAuthorization() = 0;
    // Asks for access when the load lacks permission, else reads the page again.
    virtual void retryPage(const PageLoad& load) = 0;
    virtual void refreshAccess() = 0;
    virtual void openMusicSettings() = 0;
    // Whether a screen draws the card: a prompt without one must not take the page's place.
    virtual bool drawsImportCard(LibraryImportCard card) const = 0;
    // The card for the prompt; asked only for a card it draws.
    virtual QWidget* importCard(LibraryImportCard card, QWidget* parent) = 0;
    // The notice on whether plays here count in the Apple Music listening history, with "Got it";
    // the home page decides when it shows.
    virtual QWidget* listeningHistoryNotice(QWidget* parent) = 0;

    // The list's import prompt, where a screen draws its card.
    std::optional<LibraryImportCard> drawnPrompt(std::optional<LibraryImportCard> prompt) const {
        return prompt && drawsImportCard(*prompt) ? prompt : std::nullopt;
    }
};

}  // namespace lorvane
