// What the content pane's pages ask of the application beyond their models: Apple Music access,
// a page's retry, the access check behind the availability notice and the Apple Music settings.
// The composition root implements them.
#pragma once

#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

class ContentPaneActions {
public:
    virtual ~ContentPaneActions() = default;

    virtual void requestAuthorization() = 0;
    // Asks for access when the load lacks permission, else reads the page again.
    virtual void retryPage(const PageLoad& load) = 0;
    virtual void refreshAccess() = 0;
    virtual void openMusicSettings() = 0;
    // Moves the keys to the catalog search field; nothing while no window offers it.
    virtual void focusSearch() = 0;
};

}  // namespace lorvane
