// The library-import invitation shown where a page has nothing yet: what an import brings, what it
// leaves alone, and "Import library" (or "Connect Apple Music" without access) beside "Not now".
#pragma once

#include "Lorvane/pages/ImportCardSurface.h"

#include <QWidget>

namespace lorvane {

class SessionButton;

class ImportInvitationCard final : public ImportCardSurface {
    Q_OBJECT
public:
    explicit ImportInvitationCard(bool isAuthorized, QWidget* parent = nullptr);
    SessionButton* primaryButton() const { return primary_; }
    SessionButton* notNowButton() const { return notNow_; }

signals:
    void primaryRequested();
    void notNowRequested();

private:
    SessionButton* primary_{};
    SessionButton* notNow_{};
};

}  // namespace lorvane
