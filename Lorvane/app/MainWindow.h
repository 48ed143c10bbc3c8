// The application's one main window: its title, icon, default size and minimum content size; it
// shows empty until the content is given, and keeps itself, frame and all, within its screen.
#pragma once

#include <QMainWindow>
#include <QMargins>

namespace lorvane {

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1380, 860};
    static constexpr QSize minimumContentSize{960, 640};

    explicit MainWindow(QWidget* parent = nullptr);

    // The default size, or as much of it as a screen's free area holds.
    static QSize sizeWithin(QSize available);
    // The least the content may be: its own least, or on a screen too small for that (a small
    // screen, or a scaled one: 1600 x 1000 at 1.5 holds 1066 x 666) what the screen's free area
    // holds around the window's frame and its menu bar, `around`.
    static QSize leastContentWithin(QSize available, QSize around);
    // Before the window is first shown: a screen smaller than the default (or a scaled one) would
    // otherwise get a window whose edges and controls lie off it.
    void fitToScreen();

    // Replaces the empty content the window first shows; the window owns it.
    void setContent(QWidget* content);

protected:
    bool event(QEvent* event) override;

private:
    // The window's frame, once a window manager has put one around it; none without one.
    QMargins frame() const;
    // What of the screen's free area the window may take inside its frame.
    QSize room(const QRect& available, const QMargins& frame) const;
    // What the window adds to its content besides the frame: the menu bar.
    QSize around() const;
    // Bounds the content's least to the screen; as the window first shows, and the first time a
    // frame is known, brings a window whose frame reaches past the screen's free area back inside it.
    void followScreen();

    QSize leastContent_ = minimumContentSize;
    bool placedBare_ = false;
    bool placedInFrame_ = false;
};

}  // namespace lorvane
