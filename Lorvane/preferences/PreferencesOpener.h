// Opens the one preferences window on a pane: it refreshes the settings and cache figures (not in
// sample mode), moves the shared selection when a pane is asked for, and shows the window, built
// at the first opening and reused after. The settings command is an action for the menu: its
// "Settings…" with Ctrl+, opens the window on the pane last looked at.
#pragma once

#include "Lorvane/preferences/PreferencesPaneID.h"
#include "Lorvane/preferences/PreferencesParts.h"
#include "Lorvane/preferences/PreferencesView.h"
#include "TamselUI/PreferencesWindow.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QAction;

namespace lorvane {

class PreferencesOpener final : public QObject {
    Q_OBJECT
public:
    explicit PreferencesOpener(PreferencesParts parts, QObject* parent = nullptr);

    // `openPreferences`: an absent pane keeps the current one.
    void open(std::optional<PreferencesPaneID> pane = std::nullopt);
    PreferencesView* view() const { return view_; }
    tamsel::PreferencesWindow& window() { return window_; }

    // The "Settings…" menu item with Ctrl+, (it also serves the window's settings button).
    QAction* makeCommand(QObject* parent);

private:
    PreferencesParts parts_;
    tamsel::PreferencesWindow window_;
    QPointer<PreferencesView> view_;
};

}  // namespace lorvane
