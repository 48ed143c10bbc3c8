// MenuAccessible: the faces a screen reader meets in a menu bar and a popup menu, and their items,
// all placed in the screen's pixels: an item is an action drawn in its menu, no widget of its own.
// A popup menu's parent is the window it opens over, whose face lists it among its children.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace tamsel {

class MenuAccessible final {
public:
    // Lets Qt find these faces for every menu bar and popup menu; installing again changes nothing.
    static void install();
    // True where `object` is a menu bar or popup menu, whose face here gives its places in pixels.
    static bool facesMenu(const QObject* object);

private:
    static QAccessibleInterface* make(const QString& className, QObject* object);
};

}  // namespace tamsel
