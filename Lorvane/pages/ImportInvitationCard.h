// The library-import invitation shown where a page has nothing yet: what an import brings, what it
// leaves alone, and "Import library" (or "Connect Apple Music" without access) beside "Not now".
#pragma once

#include "Lorvane/pages/ImportCardSurface.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include <vector>

namespace lorvane {

class SessionButton;

class ImportInvitationCard final : public ImportCardSurface {
    Q_OBJECT
public:
    explicit ImportInvitationCard(bool isAuthorized, QWidget* parent = nullptr);
    SessionButton* primaryButton() const { return primary_; }
    SessionButton* notNowButton() const { return notNow_; }
    // The primary action and the note under the buttons for the access grant.
    void setAuthorized(bool isAuthorized);

    // Whether the three benefits stand side by side (else one under another).
    bool benefitsSideBySide() const { return benefits_->direction() == QBoxLayout::LeftToRight; }

signals:
    void primaryRequested();
    void notNowRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void fitToText() override;

private:
    // Side by side while each column holds the longest word of its texts; at a larger text size
    // or a narrow width a word would be cut, so they stack.
    void arrangeBenefits();

    SessionButton* primary_{};
    SessionButton* notNow_{};
    QBoxLayout* benefits_{};
    QLabel* later_{};
    std::vector<QLabel*> accessNote_;
    std::vector<QWidget*> benefitSymbols_;
    std::vector<QLabel*> benefitTexts_;
};

}  // namespace lorvane
