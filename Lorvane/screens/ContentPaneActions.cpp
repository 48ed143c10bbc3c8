// The content pane's cards, built over their models.
#include "Lorvane/screens/ContentPaneActions.h"

#include "Lorvane/screens/ImportCardView.h"

namespace lorvane {

QWidget* ContentPaneActions::importCard(LibraryImportCard card, QWidget* parent) {
    if (!cards_) return nullptr;
    return new ImportCardView(ImportCardView::Parts{.library = cards_->library,
                                                    .access = cards_->access,
                                                    .explore = cards_->explore,
                                                    .settings = cards_->settings,
                                                    .wallClock = cards_->wallClock,
                                                    .clock = cards_->clock,
                                                    .actions = *this},
                              card, parent);
}

QWidget* ContentPaneActions::listeningHistoryNotice(QWidget* parent) {
    if (!cards_) return nullptr;
    return new ListeningHistoryNotice(cards_->listeningHistory, parent);
}

}  // namespace lorvane
