// MenuAnnouncer: tells a screen reader of every menu that opens. A menu opened by a click has no
// item chosen yet, and Qt tells a reader of a menu only once the keys choose one of its items: the
// reader would hear nothing of a menu that is open and holds the keys. A menu opened by a key
// starts on an item, as the keyboard's user goes on with keys and a reader names what they are on.
#pragma once

#include <QObject>

class QMenu;

namespace tamsel {

class MenuAnnouncer final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Installed on the application: a menu that shows as a popup is the reader's focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The item a menu opened by a key starts on: its checked choice, else its first item.
    static void chooseFirst(QMenu& menu);

    // Whether the latest press was a key's rather than a mouse button's.
    bool keyed_ = false;
};

}  // namespace tamsel
