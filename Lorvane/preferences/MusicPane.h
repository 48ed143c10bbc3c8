// The Apple Music pane: connection and catalog country, the library import with its status, the
// listening-history choice, and the sending of future likes and dislikes with their figures.
// Turning a rating switch on only asks for consent; the preferences view asks the user.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "Lorvane/preferences/MusicPaneState.h"
#include "Lorvane/preferences/PreferencesParts.h"
#include "LorvaneCore/model/TrackAffinity.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/PreferencesRows.h"

#include <functional>

namespace tamsel {
class PreferencesToggleRow;
}  // namespace tamsel

class QProgressBar;

namespace lorvane {

class ListeningHistoryPreference;

class MusicPane final : public QWidget {
    Q_OBJECT
public:
    MusicPane(PreferencesParts parts, std::function<void(TrackAffinity)> askConsent, QWidget* parent = nullptr);

    static MusicPaneInput input(const PreferencesParts& parts, const QLocale& locale);
    void refresh();
    const MusicPaneState& state() const { return state_; }

    tamsel::PreferencesValueRow* connectionRow() const { return connection_; }
    tamsel::PreferencesValueRow* countryRow() const { return country_; }
    tamsel::PreferencesToggleRow* importRow() const { return import_; }
    tamsel::PreferencesRow* lastImportRow() const { return lastImport_; }
    tamsel::KitPushButton* importNowButton() const { return importNow_; }
    QWidget* importStatusWidget() const { return importStatus_; }
    tamsel::KitPushButton* stopButton() const { return stop_; }
    tamsel::PreferencesToggleRow* likesRow() const { return likes_; }
    tamsel::PreferencesToggleRow* dislikesRow() const { return dislikes_; }
    QWidget* pendingWidget() const { return pending_; }
    tamsel::KitPushButton* retryButton() const { return retry_; }
    tamsel::PreferencesValueRow* lastRatingRow() const { return lastRating_; }
    tamsel::PreferencesRow* sendingRow() const { return sending_; }
    ListeningHistoryPreference* listeningHistory() const { return history_; }

private:
    void setRating(TrackAffinity affinity, bool on);
    void rebuildImportStatus();
    void rebuildPending();

    PreferencesParts parts_;
    std::function<void(TrackAffinity)> askConsent_;
    MusicPaneState state_;
    bool built_ = false;
    tamsel::PreferencesValueRow* connection_;
    tamsel::PreferencesValueRow* country_;
    tamsel::PreferencesToggleRow* import_;
    tamsel::PreferencesRow* lastImport_;
    QProgressBar* syncProgress_;
    tamsel::KitPushButton* importNow_;
    QVBoxLayout* importStatusSlot_;
    QPointer<QWidget> importStatus_;
    QPointer<tamsel::KitPushButton> stop_;
    ListeningHistoryPreference* history_;
    tamsel::PreferencesToggleRow* likes_;
    tamsel::PreferencesToggleRow* dislikes_;
    tamsel::PreferencesNote* sandboxNote_;
    QVBoxLayout* pendingSlot_;
    QPointer<QWidget> pending_;
    QPointer<tamsel::KitPushButton> retry_;
    tamsel::PreferencesValueRow* lastRating_;
    tamsel::PreferencesRow* sending_;
};

}  // namespace lorvane
