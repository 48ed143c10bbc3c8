// Wherever the keyboard's focus goes (Tab, the arrows, a focus the program sets), the scroll
// areas around the focused control bring it, its focus ring included, whole into their view; a
// control that keeps a current row or card brings that item, not its whole rectangle. A focus the
// pointer gave, or one a window, menu or dialog gives back, moves nothing. A keyboard user's
// control that showed whole and is moved by the page's own change (rows appended above a button, a
// shelf added above, a status line shown under the page) is followed too, at once or when its
// window becomes active again; one the user scrolled away stays where the user left it. A pointer's
// user's control the page's own change moved out of sight hands the keys to the control in view
// nearest where it stood: the page stays where they look.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

namespace lorvane {

class FocusInView final : public QObject {
    Q_OBJECT
public:
    // Follows the focus in every window of the application while `owner` lives.
    explicit FocusInView(QObject* owner);
    ~FocusInView() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the control holding a window's keys last lay on its page, and whether it showed whole.
    struct Placed {
        QPointer<QWidget> window;
        QPointer<QWidget> control;
        QRect place;
        QPoint scrolled;
        bool whole = false;
        // The control itself showed whole, its ring's room aside: what a pointer's user saw.
        bool seen = false;
        // The keyboard was in use in the window since its last mouse press: a window activated
        // again shows no ring until a key, but its user is the keyboard's still.
        bool keys = false;
    };

    void followed(QWidget* now);
    Placed& placedIn(QWidget* window);
    // Records where `control` lies now, before the turn's layouts move it.
    void note(QWidget& control);
    void schedulePlace();
    // Follows the active window's control where its page moved it since it last showed whole.
    void checkPlace();
    // Scrolls the areas around `control` until it (or its current item) shows whole, as much of it
    // as a view holds.
    static void show(QWidget& control);

    QPointer<QWidget> pending_;
    QPointer<QWidget> brought_;
    std::vector<Placed> placed_;
    bool placeQueued_ = false;
};

}  // namespace lorvane
