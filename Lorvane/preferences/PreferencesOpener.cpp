// Opening the preferences window.
#include "Lorvane/preferences/PreferencesOpener.h"

#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/preferences/PreferencesNavigation.h"
#include "Lorvane/preferences/PreferencesView.h"
#include "Lorvane/views/Localized.h"

#include <QAction>
#include <QWidget>

namespace lorvane {

PreferencesOpener::PreferencesOpener(PreferencesParts parts, QObject* parent) : QObject(parent), parts_(parts) {}

void PreferencesOpener::open(std::optional<PreferencesPaneID> pane) {
    if (!parts_.host.isSampleMode()) {
        parts_.host.loadSettings();
        parts_.host.refreshPreferenceMetrics();
    }
    if (pane) parts_.navigation.setPane(*pane);
    // Reopened, the window starts as it first did: the ring on its first control, not on the one
    // used last time.
    if (QWidget* shown = window_.window(); shown != nullptr && !shown->isVisible()) {
        if (QWidget* held = shown->focusWidget()) held->clearFocus();
    }
    window_.show(tr("Settings"), /*wide=*/true, [] {}, [this] {
        view_ = new PreferencesView(parts_);
        return view_.data();
    });
    // An open window takes the new pane and figures in this turn, before it is looked at again.
    if (view_ != nullptr) view_->refresh();
}

QAction* PreferencesOpener::makeCommand(QObject* parent) {
    auto* action = new QAction(tr("Settings") + QStringLiteral("…"), parent);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setMenuRole(QAction::PreferencesRole);
    connect(action, &QAction::triggered, this, [this] { open(); });
    return action;
}

}  // namespace lorvane
