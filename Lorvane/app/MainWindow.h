// The application's one main window: its title, default size and minimum content size.
#pragma once

#include <QMainWindow>

namespace lorvane {

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1380, 860};
    static constexpr QSize minimumContentSize{960, 640};

    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace lorvane
