// The content of the preferences window: the four panes in the kit's two-column layout on the
// window's dark look, tinted with the chosen background's accent, the application's error and
// status messages above the pane, and the two confirmations the panes ask for: consent before
// rating changes go to Apple Music, and the sheet that deletes the user's data.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/preferences/PreferencesPaneID.h"
#include "Lorvane/preferences/PreferencesParts.h"
#include "Lorvane/preferences/RefusedSettingAlert.h"
#include "Lorvane/preferences/ResetDataSheet.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/TrackAffinity.h"
#include "TamselUI/InlineNotice.h"
#include "TamselUI/TamselBrand.h"

#include <optional>

namespace tamsel {
class PreferencesChrome;
class PreferencesPaneLayout;
}  // namespace tamsel

namespace lorvane {

class DataPane;
class GeneralPane;
class MusicPane;
class StoragePane;

class PreferencesView final : public QWidget {
    Q_OBJECT
public:
    PreferencesView(PreferencesParts parts, std::optional<PreferencesPaneID> pane = std::nullopt,
                    QWidget* parent = nullptr);

    // The brand of the window for a background: the application's colour, the background's accent.
    static tamsel::TamselBrand brand(AppBackground background);

    // Rebuilds what the models changed; normally once per event-loop turn after their signals.
    void refresh();
    bool isRefreshPending() const { return refresh_.isPending(); }

    tamsel::PreferencesPaneLayout* layout() const { return layout_; }
    tamsel::PreferencesChrome* chrome() const { return chrome_; }
    QWidget* paneWidget() const { return pane_; }
    GeneralPane* generalPane() const;
    MusicPane* musicPane() const;
    DataPane* dataPane() const;
    StoragePane* storagePane() const;
    tamsel::InlineNotice* errorNotice() const { return error_; }
    tamsel::InlineNotice* statusNotice() const { return status_; }
    // The alert of a change asked for here that could not be kept, while it is shown.
    QMessageBox* refusedSettingAlert() const { return refused_->alert(); }

    std::optional<TrackAffinity> enabling() const { return enabling_; }
    QMessageBox* consentAlert() const { return consent_; }
    bool showsReset() const { return showsReset_; }
    ResetDataSheet* resetSheet() const { return sheet_; }
    bool showsCacheDetails() const { return showsCacheDetails_; }

protected:
    // A row that grows (a note measured once its width was known) makes the window taller.
    bool event(QEvent* event) override;
    // The chrome fills the view, which holds no layout (see minimumSizeHint).
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildPane(const QString& id);
    void askConsent(TrackAffinity affinity);
    // The consent alert's "Enable future changes": the asked setting turns on.
    void enableFutureChanges();
    void showReset();
    void refreshNotices();
    // The layout and its chrome at the view's width.
    void fitWidth();
    void fitHeight();

public:
    // The fixed width, and the height that shows the pane list and the whole pane; the window
    // takes as much of it as the screen has, and a shorter window scrolls the pane alone.
    QSize sizeHint() const override;
    // The pane list, the title and the least of the pane: a scroll area around the view scrolls it
    // only below this height. The view's height never depends on its width (it has no layout to
    // say so), so such an area never makes it taller than the window and never scrolls the icon,
    // the title and the pane list away with the pane.
    QSize minimumSizeHint() const override;

private:

    PreferencesParts parts_;
    CoalescedRefresh refresh_;
    tamsel::PreferencesChrome* chrome_;
    tamsel::PreferencesPaneLayout* layout_;
    QSize fitted_;
    AppBackground background_;
    QPointer<QWidget> pane_;
    QPointer<QVBoxLayout> notices_;
    QPointer<tamsel::InlineNotice> error_;
    QPointer<tamsel::InlineNotice> status_;
    std::optional<std::string> shownError_;
    std::optional<std::string> shownStatus_;
    std::optional<TrackAffinity> enabling_;
    QPointer<QMessageBox> consent_;
    bool showsReset_ = false;
    bool showsCacheDetails_ = false;
    QPointer<ResetDataSheet> sheet_;
    RefusedSettingAlert* refused_;
};

}  // namespace lorvane
