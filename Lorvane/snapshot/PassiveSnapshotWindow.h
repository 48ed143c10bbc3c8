// The window a scene is drawn in during a snapshot run: far outside every screen and never shown
// on one, ignoring the mouse, never taking focus, yet drawing its views in the active window's
// colours, as a key and main window would.
#pragma once

#include <QWidget>

namespace lorvane {

class PassiveSnapshotWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QPoint origin{-10000, -10000};

    // Holds `content` at exactly `size`.
    PassiveSnapshotWindow(QWidget* content, QSize size);

protected:
    bool event(QEvent* event) override;
};

}  // namespace lorvane
