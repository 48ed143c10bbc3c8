// The notices that tell the user once whether plays here count in Apple Music's listening
// history: the introduction (two sentences and a button to the Apple Music pane), the home page's
// card with "Got it", and the note inside the library-import invitation card.
#pragma once

#include "Lorvane/preferences/PreferencesPaneID.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace lorvane {

class PreferencesHost;
class SessionButton;
class UserData;

struct ListeningHistoryNoticeParts {
    UserData& userData;
    PreferencesHost& host;
    // `openPreferences` on a pane.
    std::function<void(PreferencesPaneID)> openPreferences;
};

class ListeningHistoryIntroduction final : public QWidget {
    Q_OBJECT
public:
    explicit ListeningHistoryIntroduction(ListeningHistoryNoticeParts parts, QWidget* parent = nullptr);

    void refresh();
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    SessionButton* changeButton() const { return change_; }

private:
    ListeningHistoryNoticeParts parts_;
    QLabel* title_;
    QLabel* message_;
    SessionButton* change_;
};

// The home page's card; the home page decides whether it is present.
class ListeningHistoryNotice final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 560;

    explicit ListeningHistoryNotice(ListeningHistoryNoticeParts parts, QWidget* parent = nullptr);

    ListeningHistoryIntroduction* introduction() const { return introduction_; }
    SessionButton* gotItButton() const { return gotIt_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ListeningHistoryIntroduction* introduction_;
    SessionButton* gotIt_;
};

// The introduction and a 24-point gap inside the invitation card, until the notice is dismissed.
class InvitationHistoryNote final : public QWidget {
    Q_OBJECT
public:
    explicit InvitationHistoryNote(ListeningHistoryNoticeParts parts, QWidget* parent = nullptr);

    void refresh();
    // Whether the note has anything to show: the notice was not dismissed.
    bool showsNote() const { return !isHidden(); }
    ListeningHistoryIntroduction* introduction() const { return introduction_; }

private:
    ListeningHistoryNoticeParts parts_;
    ListeningHistoryIntroduction* introduction_;
};

}  // namespace lorvane
