// Shift+F10 opens the menu of the control holding the keys in every window of the application, as
// the menu key does: one rule for every list, grid, card and row, which each open their menu from a
// keyboard's context-menu event.
#pragma once

#include <QObject>

namespace lorvane {

class MenuKeys final : public QObject {
    Q_OBJECT
public:
    // Watches the application's keys while `owner` lives.
    explicit MenuKeys(QObject* owner);
    ~MenuKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lorvane
