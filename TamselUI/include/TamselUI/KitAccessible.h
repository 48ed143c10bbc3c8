// How screen readers read the kit's own widgets where a plain widget's reading is not enough: a
// stored toggle reads with the role it gives, a kit window reads as a window rather than a
// filler, a button that shows and hides a part of its window reads as expanded or collapsed, and
// one of a set of which one is drawn chosen (a pane in a window's list of panes) reads selected
// while it is.
#pragma once

class QAbstractButton;
class QAccessibleInterface;
class QObject;
class QString;

namespace tamsel {

class KitAccessible final {
public:
    // Lets Qt find these faces; installing again changes nothing.
    static void install();
    // Marks `button` as the one that shows and hides a part of its window, now shown or not; a
    // reader hears the change. Mark it when it is made, before a reader first reads it.
    static void setExpanded(QAbstractButton& button, bool expanded);
    // Marks `button` as one of a set of which one is chosen, now chosen or not; a reader hears the
    // change. Mark it when it is made, before a reader first reads it.
    static void setSelected(QAbstractButton& button, bool selected);

private:
    static QAccessibleInterface* make(const QString& className, QObject* object);
};

}  // namespace tamsel
