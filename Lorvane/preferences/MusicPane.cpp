// The Apple Music pane's widgets over its state.
#include "Lorvane/preferences/MusicPane.h"

#include "Lorvane/access/Library.h"
#include "Lorvane/preferences/ListeningHistoryPreference.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/preferences/SmallProgress.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/views/Localized.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>

namespace lorvane {
namespace {

// Builds the Apple Music pane once and then updates it from a MusicPaneState derived from the
// host, user data, library and taste objects. Most rows stay in place and take new values in
// refresh; the import status and pending ratings change shape, so they are deleted and built anew
// in their own slots when their part of the state differs. User actions go out to those objects,
// and the pane shows their effect at the next refresh, which its owner must call.
QWidget* controlStack(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* stack = new QWidget;
    auto* row = new QHBoxLayout(stack);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* widget : widgets) {
        widget->setParent(stack);
        row->addWidget(widget, 0, Qt::AlignVCenter);
    }
    return stack;
}

}  // namespace

MusicPane::MusicPane(PreferencesParts parts, std::function<void(TrackAffinity)> askConsent, QWidget* parent)
    : QWidget(parent), parts_(parts), askConsent_(std::move(askConsent)) {
    // Computed before any row is made, since several rows below take their first text from it.
    state_ = musicPaneState(input(parts_, locale()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);

    auto* account = new tamsel::PreferencesGroup(tr("Account and library"), this);
    connection_ = new tamsel::PreferencesValueRow(tr("Apple Music"), state_.connection);
    account->add(connection_);
    country_ = new tamsel::PreferencesValueRow(tr("Catalog country"), state_.country);
    account->add(country_);
    account->add(new tamsel::PreferencesGap);
    import_ = new tamsel::PreferencesToggleRow(
        tr("Import my Apple Music library"),
        tr("Imports library information, not audio. Turn off to stop future imports and keep your local copy."),
        tamsel::Binding<bool>{[this] { return parts_.userData.settings().importLibrary; },
                              [this](const bool& on) {
                                  // Starts from a fresh copy of the stored settings because the
                                  // host receives the whole set; changing one field of an older
                                  // copy would undo other changes made since.
                                  AppSettings settings = parts_.userData.settings();
                                  settings.importLibrary = on;
                                  parts_.host.changeSettings(settings);
                              }});
    account->add(import_);
    account->add(new tamsel::PreferencesGap);
    syncProgress_ = makeSmallProgress(nullptr);
    importNow_ = tamsel::makePreferencesButton(tr("Import now"));
    connect(importNow_, &QAbstractButton::clicked, this, [this] { parts_.host.startLibrarySync(); });
    lastImport_ = new tamsel::PreferencesRow(tr("Last library import"), state_.lastImport, false,
                                             controlStack({syncProgress_, importNow_}, 8));
    account->add(lastImport_);
    // The holder keeps the status row's place in the group, so the row can come, go or be replaced
    // without disturbing the rows around it.
    auto* statusHolder = new QWidget;
    importStatusSlot_ = new QVBoxLayout(statusHolder);
    importStatusSlot_->setContentsMargins(0, 0, 0, 0);
    account->add(statusHolder);
    column->addWidget(account);

    auto* historyGroup = new tamsel::PreferencesGroup(tr("Your history on Apple Music"), this);
    history_ = new ListeningHistoryPreference(parts_.host, parts_.userData);
    historyGroup->add(history_);
    column->addWidget(historyGroup);

    auto* tastes = new tamsel::PreferencesGroup(tr("Your tastes"), this);
    likes_ = new tamsel::PreferencesToggleRow(
        tr("Send future likes to Apple Music"), std::nullopt,
        tamsel::Binding<bool>{[this] { return parts_.userData.settings().syncLikes; },
                              [this](const bool& on) { setRating(TrackAffinity::liked, on); }});
    tastes->add(likes_);
    dislikes_ = new tamsel::PreferencesToggleRow(
        tr("Send future dislikes to Apple Music"), std::nullopt,
        tamsel::Binding<bool>{[this] { return parts_.userData.settings().syncDislikes; },
                              [this](const bool& on) { setRating(TrackAffinity::disliked, on); }});
    tastes->add(dislikes_);
    sandboxNote_ = new tamsel::PreferencesNote(tr("Apple Music rating changes are blocked in this Sandbox player."));
    tastes->add(sandboxNote_);
    tastes->add(new tamsel::PreferencesNote(tr("Off by default. Sends only future likes and dislikes, including their "
                                               "removal. Existing ratings and other Lorvane data are not uploaded.")));
    tastes->add(new tamsel::PreferencesGap);
    auto* pendingHolder = new QWidget;
    pendingSlot_ = new QVBoxLayout(pendingHolder);
    pendingSlot_->setContentsMargins(0, 0, 0, 0);
    tastes->add(pendingHolder);
    lastRating_ = new tamsel::PreferencesValueRow(tr("Last rating sent"), state_.lastRatingSent);
    tastes->add(lastRating_);
    sending_ = new tamsel::PreferencesRow(tr("Sending ratings…"), std::nullopt, false, makeSmallProgress(nullptr));
    tastes->add(sending_);
    column->addWidget(tastes);

    // Both slots are filled directly the first time: the refresh below compares against a state
    // computed moments ago and would normally find no difference, leaving them empty.
    rebuildImportStatus();
    rebuildPending();
    built_ = true;
    refresh();
}

// Collects everything the state depends on in one plain value, so musicPaneState needs none of the
// live objects. It is static and can be used without a pane.
MusicPaneInput MusicPane::input(const PreferencesParts& parts, const QLocale& locale) {
    MusicPaneInput input;
    input.isAuthorized = parts.host.isAuthorized();
    input.isMaintainingData = parts.host.isMaintainingData();
    input.isSandboxValidation = parts.host.isSandboxValidation();
    input.isDemo = parts.host.isDemo();
    input.countryCode = parts.host.preferenceMetrics().countryCode;
    input.settings = parts.userData.settings();
    input.librarySyncedAt = parts.userData.snapshot().librarySyncedAt;
    // The pending figure is the number of entries waiting in the outbox.
    input.pendingRatingChanges = parts.userData.settingsEnvelope().outbox.size();
    input.ratingsSyncedAt = parts.userData.settingsEnvelope().ratingsSyncedAt;
    input.importStatus = parts.library.importStatus();
    input.isSyncing = parts.library.isSyncing();
    input.isSendingRatings = parts.taste.isSendingRatings();
    input.locale = locale;
    return input;
}

void MusicPane::setRating(TrackAffinity affinity, bool on) {
    if (on) {
        // The switch stays off until the user consents in the preferences view.
        if (askConsent_) askConsent_(affinity);
        // Nothing is stored on this path, so a refresh before consent reads the old value and puts
        // the switch back to off.
        return;
    }
    // Switching off needs no consent. Only the field of the given affinity is cleared: with both
    // on, turning off likes leaves syncDislikes true.
    AppSettings settings = parts_.userData.settings();
    (affinity == TrackAffinity::liked ? settings.syncLikes : settings.syncDislikes) = false;
    parts_.host.changeSettings(settings);
}

void MusicPane::rebuildImportStatus() {
    if (importStatus_ != nullptr) {
        importStatusSlot_->removeWidget(importStatus_);
        // importStatus_ is a QPointer, so the delete also sets it to null; when no new status
        // follows, no dangling pointer remains.
        delete importStatus_;
    }
    // With no status to report the slot stays empty and takes no row.
    if (!state_.importStatus) return;
    const ImportStatusRow& row = *state_.importStatus;
    if (row.running) {
        stop_ = tamsel::makePreferencesButton(tr("Stop"));
        stop_->setAccessibleName(tr("Stop import"));
        connect(stop_, &QAbstractButton::clicked, this, [this] {
            // Asked at the moment of the click, because the import may have ended after this row
            // was drawn.
            if (parts_.library.hasSyncTask()) parts_.library.cancelSyncTask();
        });
        importStatus_ = new tamsel::PreferencesRow(row.title, row.count, false,
                                                   controlStack({makeSmallProgress(nullptr), stop_}, 12));
    } else {
        // A status that is present but not running is shown as a warning, with its title only: no
        // count and no Stop button.
        importStatus_ = new tamsel::PreferencesStatusRow(tamsel::PreferencesStatus::warning, row.title);
    }
    importStatusSlot_->addWidget(importStatus_);
}

void MusicPane::rebuildPending() {
    if (pending_ != nullptr) {
        pendingSlot_->removeWidget(pending_);
        delete pending_;
    }
    // Only a row with pending changes has a Retry button; at zero a plain value row takes its
    // place.
    if (state_.hasPendingChanges) {
        auto* count = new QLabel(state_.pendingChanges);
        // Keeps QLabel from guessing the format, so the count is shown literally.
        count->setTextFormat(Qt::PlainText);
        count->setFont(tamsel::brandFont(tamsel::TamselFont::readout));
        retry_ = tamsel::makePreferencesButton(tr("Retry"));
        connect(retry_, &QAbstractButton::clicked, this, [this] { parts_.taste.retryPendingRatings(); });
        pending_ = new tamsel::PreferencesRow(tr("Pending rating changes"), std::nullopt, false, controlStack({count, retry_}, 12));
    } else {
        pending_ = new tamsel::PreferencesValueRow(tr("Pending rating changes"), QStringLiteral("0"));
    }
    pendingSlot_->addWidget(pending_);
}

void MusicPane::refresh() {
    // Kept for the comparisons below, since state_ is overwritten on the next line.
    const MusicPaneState previous = state_;
    state_ = musicPaneState(input(parts_, locale()));
    connection_->setValue(state_.connection);
    country_->setValue(state_.country);
    import_->refresh();
    lastImport_->setNote(state_.lastImport);
    syncProgress_->setVisible(state_.showsSyncProgress);
    importNow_->setEnabled(state_.importNowEnabled);
    // Rebuilding only on a difference keeps the Stop button, with its focus and pressed state,
    // alive through refreshes that change nothing here.
    if (built_ && state_.importStatus != previous.importStatus) rebuildImportStatus();
    history_->refresh();
    likes_->refresh();
    dislikes_->refresh();
    likes_->setEnabled(state_.ratingSwitchesEnabled);
    dislikes_->setEnabled(state_.ratingSwitchesEnabled);
    sandboxNote_->setVisible(state_.showsSandboxNotes);
    // Going from 3 pending changes to 2 leaves the flag alone but alters the text, so the row is
    // rebuilt with the new figure; going to 0 flips the flag and swaps the kind of row.
    if (built_ && (state_.hasPendingChanges != previous.hasPendingChanges || state_.pendingChanges != previous.pendingChanges)) {
        rebuildPending();
    }
    // Has to follow the rebuild, as a new button does not yet know whether retrying is allowed.
    // The pointer is null while no Retry button exists.
    if (retry_ != nullptr) retry_->setEnabled(state_.retryEnabled);
    lastRating_->setValue(state_.lastRatingSent);
    sending_->setVisible(state_.showsSendingRatings);
}

}  // namespace lorvane
