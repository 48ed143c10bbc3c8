// WidgetAccessible: the ground of every widget's accessible face the application makes, its place
// and the object under a point given in the screen's pixels, and a window's open popups (its menus,
// its popovers) among its children after its own, with the window as a popup's parent.
#pragma once

#include <QAccessibleWidget>
#include <QWidgetList>

namespace tamsel {

// Qt's bridge to Linux screen readers passes a face's place on as the face gives it; in the
// window's own units, on a scaled screen, a magnifier or a reader's click would land beside it.
class WidgetAccessible : public QAccessibleWidget {
public:
    explicit WidgetAccessible(QWidget* widget, QAccessible::Role role = QAccessible::Client,
                              const QString& name = QString());

    // Whether the widget of a face made here is being destroyed, its faces gone from Qt's cache:
    // a factory makes it none (Qt's own refuses one to a widget in its destructor).
    static bool going(const QObject& object);

    // A shown text (a button's, a menu's) as a reader says it: without the mark of the letter
    // underlined.
    static QString withoutMnemonic(QString text);

    QRect rect() const override;
    // The last child whose place holds the point, the children giving theirs in pixels too.
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    // Where the widget shows, in global points; none while it is hidden.
    virtual QRect pointsRect() const;
    // `points` (global points, where the widget shows) in the screen's pixels.
    QRect inPixels(const QRect& points) const;
    // A point in the screen's pixels in global points, where the widget shows.
    QPoint inPoints(QPoint pixels) const;

private:
    // The window's popups that show now, when this is a window's face.
    QWidgetList popups() const;
};

}  // namespace tamsel
