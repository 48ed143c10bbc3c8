// The pointing-hand pointer over a control while it is enabled, the default pointer while it is
// not; for the window's controls that are not session buttons (header, toolbar, sidebar pieces).
#pragma once

#include <QObject>
#include <QWidget>

namespace lorvane {

class SessionPointingCursor final : public QObject {
    Q_OBJECT
public:
    // Follows the widget's enabled state for as long as the widget lives.
    static void install(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SessionPointingCursor(QWidget* widget);
    static void apply(QWidget* widget);
};

}  // namespace lorvane
