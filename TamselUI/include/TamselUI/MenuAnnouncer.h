// MenuAnnouncer: tells a screen reader of every menu that opens. A menu opened by a click has no
// item chosen yet, and Qt tells a reader of a menu only once the keys choose one of its items: the
// reader would hear nothing of a menu that is open and holds the keys.
#pragma once

#include <QObject>

namespace tamsel {

class MenuAnnouncer final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Installed on the application: a menu that shows as a popup is the reader's focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tamsel
