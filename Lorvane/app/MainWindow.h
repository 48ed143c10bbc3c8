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

    // Replaces the empty content the window first shows; the window owns it.
    void setContent(QWidget* content);
};

}  // namespace lorvane
