// The one owner of the keys in the application's windows. When the control holding them hides, is
// disabled, deleted or rebuilt, Qt would hand them along the window's chain (which wraps to the
// window's first control) or to nobody; here they wait on the region around it (`KeyRegion`) and
// come back to the same item once it shows, else the nearest control there, else the region's
// first control once it has one. A window activated again gives them back the same way, and a
// page or sheet hands them into a region with `KeyRegion::handTo`. A control disabled under them
// gets them back once enabled, or where it comes back out of a pointer's user's sight, the control
// in view nearest it keeps them. Keys let go on purpose in an active window go to the control nearest
// the place last pressed: they never end with nobody, nor on a nameless region.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace lorvane {

class KeyKeeper final : public QObject {
    Q_OBJECT
public:
    // Keeps the keys of every window of the application while `owner` lives.
    explicit KeyKeeper(QObject* owner);
    ~KeyKeeper() override;

    // The control that takes the keys in `region` for an item last seen as `identity` at `at` (the
    // region's coordinates): the item again, else the nearest control; none while the region has
    // no control. `first` picks the first control in reading order instead of the nearest.
    static QWidget* heir(QWidget& region, const QString& identity, QPoint at, bool first);
    // The control of `region` that shows whole nearest `at` (the region's coordinates) and types no
    // text, a painted view made current on its item whole in view nearest there; none where the
    // region shows none. It takes the keys where the page must not move: a control the page's own
    // change moved out of a pointer's user's sight, keys a click let go.
    static QWidget* heirInView(QWidget& region, QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the keys were last in one window.
    struct Held {
        QPointer<QWidget> control;
        // The regions around it, innermost first: a region deleted with its control leaves the next.
        std::vector<QPointer<QWidget>> regions;
        QString identity;
        // The item current in it, where it paints its own rows or cards.
        QString item;
        // Its centre, in the window's coordinates.
        QPoint at;
    };
    // Keys waiting on a region for their control.
    struct Waiting {
        QPointer<QWidget> region;
        QPointer<QWidget> preferred;
        // The first control holding the keys while `preferred` is not yet usable.
        QPointer<QWidget> interim;
        QString identity;
        QString item;
        QPoint at;
        bool first = false;
        // Whoever holds the keys meanwhile holds them where the page is: the view follows only
        // `preferred` once it takes them.
        bool keepsView = false;
    };
    struct Window {
        QPointer<QWidget> window;
        Held held;
        // Where the keys were as the window was activated again, before Qt gave it its focus.
        std::optional<Held> returning;
        std::optional<Waiting> waiting;
        // Where the last press in the window landed, on the screen.
        std::optional<QPoint> pressedAt;
        bool attemptQueued = false;
    };

    Window& of(QWidget* window);
    void focusChanged(QWidget* old, QWidget* now);
    void remember(Window& entry, QWidget& control);
    // The control holding the keys is going: they wait on the innermost region still shown.
    void displace(Window& entry, QWidget& going);
    void wait(Window& entry, Waiting waiting, QWidget& holder);
    void handOver(QWidget& region, QWidget* preferred);
    void schedule(Window& entry);
    void attempt(QWidget* window);
    void returned(QWidget* window);
    void lost(QWidget* window);
    // The keys let go on purpose from a control that stays: they rest on the region of the place
    // pressed, else on the control's own.
    void rest(Window& entry);
    // A control disabled under the keys: they wait near it and come back once it is enabled.
    void waitForEnabled(Window& entry, QWidget& disabled);
    static QPoint centreIn(const QWidget& control, const QWidget& region);

    std::vector<Window> windows_;
};

}  // namespace lorvane
