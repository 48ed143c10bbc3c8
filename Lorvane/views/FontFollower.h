// Following a widget's font: the one place a view that sizes things by its text learns that the
// text changed size, instead of each view watching fonts for itself.
#pragma once

#include <QFont>
#include <QObject>

#include <functional>

class QWidget;

namespace lorvane {

// A parent's font changes after its children's: Qt hands a new font down to every widget inside
// before the one it was set on hears of its own change. So a view that measures several widgets
// follows the one around them all; when it is told, each of them already has its new font, and
// it is told once for the whole change, not once per widget the change reached. A change that
// leaves the font as it was (a font set again, a parent's change the widget's own font overrides)
// tells nothing.
class FontFollower final : public QObject {
public:
    // Calls `fit` after each change of `widget`'s font, for as long as `widget` lives. `fit` is
    // not called now: a view fits itself once where it is built.
    static void follow(QWidget* widget, std::function<void()> fit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FontFollower(QWidget* widget, std::function<void()> fit);

    QWidget* widget_;
    std::function<void()> fit_;
    QFont told_;
};

}  // namespace lorvane
