// The models of the two cards pages put before their content: the library-import card (home and
// an empty browse page) and the listening-history notice (home). Given in the pages' parts; a pane
// given none draws neither card, and no page takes the place a card would have.
#pragma once

#include <optional>

#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/screens/ImportCardView.h"

namespace lorvane {

struct PaneCards {
    ImportCardView::Parts importCard;
    ListeningHistoryNoticeParts listeningHistory;
};

// The import prompt a page draws: a prompt without a card to draw must not take the place of
// what the page shows instead.
inline std::optional<LibraryImportCard> drawnPrompt(const PaneCards* cards, BrowseList& list) {
    return cards ? list.importPrompt() : std::nullopt;
}

}  // namespace lorvane
