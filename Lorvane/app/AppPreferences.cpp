// The preferences' composition.
#include "Lorvane/app/AppPreferences.h"

#include "Lorvane/app/AppModel.h"
#include "Lorvane/views/SessionTheme.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace lorvane {

AppPreferences::AppPreferences(AppModel& model, QObject* parent)
    : QObject(parent),
      model_(model),
      host_(AppPreferencesHost::partsOf(model)),
      opener_(PreferencesParts{host_, model.userData(), model.library(), model.taste(), model.wallClock(), navigation_}) {}

void AppPreferences::attach(QWidget* window) {
    command_ = opener_.makeCommand(window);
    window->addAction(command_);
    QPointer<QWidget> target(window);
    const auto theme = [this, target] {
        if (target != nullptr) SessionTheme::apply(target, model_.userData().settings().background);
    };
    connect(&model_.userData(), &UserData::settingsChanged, target, theme);
    theme();
}

}  // namespace lorvane
