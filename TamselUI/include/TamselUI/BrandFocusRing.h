// The kit's keyboard-focus ring: an outline 4 points outside a control in the control's shape,
// shown only while the control has focus and a key has been pressed in its window. It is drawn
// over the control, by its parent or the nearest ancestor with room for it, and takes no clicks.
#pragma once

#include "TamselUI/Environment.h"

#include <QPainterPath>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace tamsel {

struct BrandFocusSession {
    bool keyboardUsed = false;
    bool operator==(const BrandFocusSession&) const = default;
};

enum class RingShape { capsule, roundedRectangle };

class BrandFocusRing final : public KitWidget {
    Q_OBJECT
public:
    static constexpr int outset = 4;

    // `showsOwn`, where given, tells whether the control shows its focus itself just now (a view
    // that rings its current item): the ring is on only while it does not.
    BrandFocusRing(QWidget* control, RingShape shape, double cornerRadius = 0,
                   std::function<bool()> showsOwn = nullptr);

    bool isOn() const;
    // Whether the control shows its focus itself just now, in place of the ring.
    bool controlShowsOwn() const;
    QWidget* control() const { return control_; }
    // The outline the ring strokes, in the coordinates of the control's parent.
    QRectF ringRect() const;
    void environmentChanged() override;

    static QPainterPath outline(const QRectF& rect, RingShape shape, double cornerRadius);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void watchAncestors();

    QPointer<QWidget> control_;
    std::vector<QPointer<QWidget>> ancestors_;
    RingShape shape_;
    double cornerRadius_;
    std::function<bool()> showsOwn_;
};

// The keyboard's use handed from a window of the application that closes while a key was its last
// input (a sheet closed by Escape or by its button pressed with Space) to the window that becomes
// active next: the control that gets the keys back shows its ring without another key.
struct KeyboardHandOff {
    bool pending = false;
};

// Keeps a window's keyboard-use flag in its environment: set when the window first becomes active
// after it opens (the focus it opens with was chosen by no pointer), cleared whenever it becomes
// active again and at a mouse press in it, set at the first key press while it is active. Mouse
// clicks never set it. Given a hand-off shared with the application's other windows, a window that
// becomes active as another closes by keys keeps the keyboard's use.
class KeyboardUseMonitor final : public QObject {
    Q_OBJECT
public:
    explicit KeyboardUseMonitor(QWidget* window, std::shared_ptr<KeyboardHandOff> handOff = nullptr);

    BrandFocusSession session() const { return session_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set(bool used);

    QWidget* window_;
    BrandFocusSession session_;
    // The window was shown and has not been active since.
    bool opening_ = false;
    std::shared_ptr<KeyboardHandOff> handOff_;
};

// Gives every control of every window of the application (the main window, its sheets and alerts,
// Settings, a tool window) the kit's ring the first time it takes keyboard focus, so no control a
// keyboard user reaches is left without one; each window gets its keyboard-use monitor as it first
// shows, the windows sharing one hand-off of the keyboard's use. Text fields show focus by their outline and painted lists by their current item; a control
// that shows its focus its own way says so, and a widget that takes no keys from the user (a region
// holding them meanwhile) draws none.
class WindowFocusRings final : public QObject {
    Q_OBJECT
public:
    // Rings in every window while `owner` lives.
    explicit WindowFocusRings(QObject* owner);
    ~WindowFocusRings() override;

    static void showsOwnFocus(QWidget* control);
    // A control that shows its focus on an item of its own while one is in view (`showsItNow`):
    // while none is (empty, filtered to nothing, its item scrolled away), the ring goes round the
    // whole control, so the keys never rest where nothing shows them.
    static void showsOwnFocus(QWidget* control, std::function<bool()> showsItNow);
    // The ring's shape for a control; without one it is a rounded rectangle of radius 4.
    static void setShape(QWidget* control, RingShape shape, double cornerRadius = 0);
    // The ring that follows a control, if it has one.
    static BrandFocusRing* ringOf(const QWidget* control);
    // Whether a focused control shows its focus, by a ring or in its own way.
    static bool showsFocus(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool drawsRings(const QWidget& window);
    void watch(QWidget& window);
    void attach(QWidget* control);

    std::shared_ptr<KeyboardHandOff> handOff_ = std::make_shared<KeyboardHandOff>();
};

}  // namespace tamsel
