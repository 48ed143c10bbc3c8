// The content pane's cards, built over their models.
#include "Lorvane/screens/ContentPaneActions.h"

namespace lorvane {

QWidget* ContentPaneActions::importCard(LibraryImportCard card, QWidget* parent) {
    if (!cards_) return nullptr;
    return new ImportCardView(cards_->importCard, *this, card, parent);
}

QWidget* ContentPaneActions::listeningHistoryNotice(QWidget* parent) {
    if (!cards_) return nullptr;
    return new ListeningHistoryNotice(cards_->listeningHistory, parent);
}

}  // namespace lorvane
