// The application's one main window: its title, icon, default size and minimum content size; it
// shows empty until the content is given.
#pragma once

#include <QMainWindow>

namespace lorvane {

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1380, 860};
    static constexpr QSize minimumContentSize{960, 640};

    explicit MainWindow(QWidget* parent = nullptr);

    // The default size, or as much of it as a screen's free area holds, but never less than the
    // least the content works at.
    static QSize sizeWithin(QSize available);
    // Before the window is first shown: a screen smaller than the default (or a scaled one) would
    // otherwise get a window whose edges and controls lie off it.
    void fitToScreen();

    // Replaces the empty content the window first shows; the window owns it.
    void setContent(QWidget* content);
};

}  // namespace lorvane
