// The arrow-key rule of the main window: outside text input, Right and Down move the keyboard
// focus as Tab does and Left and Up as Shift+Tab; a focused sidebar playlist row is first offered
// Tab, Shift+Tab and the arrows. Nothing happens while a sheet, a modal window or a menu is up,
// while the window is not the active one, or while the user types.
#pragma once

#include <Qt>

#include <functional>

namespace lorvane {

struct ArrowFocusRule {
    struct Context {
        // The key went to the window the rule watches, and that window is the active one.
        bool inActiveWindow = false;
        bool applicationActive = false;
        bool sheetOrModal = false;
        bool menuOpen = false;
        bool textInputActive = false;
    };

    // What has the keyboard focus: arrows stay with text inputs, item views and sliders.
    enum class Focus { none, other, textInput, itemView, slider };
    enum class Direction { none, forward, backward };

    enum class Outcome { pass, consume, tab, backtab };

    static bool eligible(const Context& context);
    static Direction direction(const Context& context, int key, Qt::KeyboardModifiers modifiers, Focus focus);
    // `playlistStep` is the focused playlist row's move (true: backward), answering whether it moved.
    static Outcome handle(const Context& context, int key, Qt::KeyboardModifiers modifiers, Focus focus,
                          const std::function<bool(bool)>& playlistStep);
};

}  // namespace lorvane
