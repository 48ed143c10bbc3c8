// The listening-history rows.
#include "Lorvane/preferences/ListeningHistoryPreference.h"

#include "Lorvane/preferences/ListeningHistoryTexts.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/views/Localized.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PreferencesToggleRow.h"

#include <QVBoxLayout>

namespace lorvane {

// Lays out the listening-history switch with its notes and keeps them in step with the stored
// settings. A flip goes through the binding to the host, and the switch reads its value back from
// the user data, so no copy of the choice is held here. Nothing connects to a change signal, so
// the owner must call refresh after the settings or the host's state change.
ListeningHistoryPreference::ListeningHistoryPreference(PreferencesHost& host, UserData& userData, QWidget* parent)
    : QWidget(parent), host_(host), userData_(userData) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool on = userData_.settings().contributesToListeningHistory;
    toggle_ = new tamsel::PreferencesToggleRow(
        tr("Contribute to Apple Music listening history"), ListeningHistoryTexts::forSetting(on).note,
        tamsel::Binding<bool>{[this] { return userData_.settings().contributesToListeningHistory; },
                              [this](const bool& value) { host_.setContributesToListeningHistory(value); }},
        this);
    column->addWidget(toggle_);
    column->addWidget(new tamsel::PreferencesNote(
        tr("Off by default. Previous plays are not sent, and history already recorded by Apple is not deleted."), this));
    column->addWidget(new tamsel::PreferencesGap(this));
    column->addWidget(new tamsel::PreferencesNote(
        tr("Your Lorvane history and sending likes and dislikes are separate choices."), this));
    sandboxNote_ = new tamsel::PreferencesNote(
        tr("Sharing listening history with Apple Music is blocked in this Sandbox player."), this);
    column->addWidget(sandboxNote_);
    // Sets the enabled state of the switch and the visibility of the Sandbox note, which the
    // construction above leaves open.
    refresh();
}

void ListeningHistoryPreference::refresh() {
    const bool on = userData_.settings().contributesToListeningHistory;
    // The note is passed to the row as finished text, so it has to be replaced here whenever the
    // setting flips.
    toggle_->setNote(ListeningHistoryTexts::forSetting(on).note);
    toggle_->refresh();
    // In Sandbox validation the switch still shows the stored choice but cannot be changed, and
    // the note below it says why.
    toggle_->setEnabled(!host_.isSandboxValidation());
    sandboxNote_->setVisible(host_.isSandboxValidation());
}

}  // namespace lorvane
