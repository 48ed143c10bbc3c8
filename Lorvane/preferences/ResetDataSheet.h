// The confirmation of "Start over": a window-modal sheet in the window's dark look where the user
// types "RESET"; the delete button asks the host to delete and closes the sheet only on success.
#pragma once

#include "Lorvane/views/SessionSheet.h"

#include <QDialog>

#include <functional>

namespace lorvane {

class SessionButton;
class SessionField;

class ResetDataSheet final : public SessionSheet {
    Q_OBJECT
public:
    struct Actions {
        std::function<bool()> isMaintainingData;
        std::function<bool()> isSyncing;
        std::function<bool(const std::string&)> resetAllData;
        // The deletions reach other computers through the sync folder.
        bool syncs = false;
    };

    ResetDataSheet(Actions actions, QWidget* parent);

    // Re-reads the delete button's condition (after the model's flags changed).
    void refresh();
    SessionField* field() const { return field_; }
    SessionButton* cancelButton() const { return cancel_; }
    SessionButton* deleteButton() const { return delete_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Actions actions_;
    SessionField* field_;
    SessionButton* cancel_;
    SessionButton* delete_;
};

}  // namespace lorvane
