// The arrow-key rule. The keypad flag does not matter: arrow keys may carry it.
#include "Lorvane/window/ArrowFocusRule.h"

namespace lorvane {

namespace {

// Decides from plain values, without touching a widget, what a key press becomes. handle() offers
// the key to the playlist step if there is one, and otherwise lets direction() turn an arrow into
// a Tab or a Backtab. Both paths depend on eligible(). Nothing is stored between calls, but the
// step is a callback with effects of its own and may move the focus.
constexpr Qt::KeyboardModifiers anyModifier = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                              Qt::MetaModifier | Qt::GroupSwitchModifier;

}  // namespace

// A default-constructed Context is not eligible, since both of its window and application flags
// start false.
bool ArrowFocusRule::eligible(const Context& context) {
    return context.inActiveWindow && context.applicationActive && !context.sheetOrModal && !context.menuOpen &&
           !context.textInputActive;
}

ArrowFocusRule::Direction ArrowFocusRule::direction(const Context& context, int key, Qt::KeyboardModifiers modifiers,
                                                    Focus focus) {
    if (!eligible(context)) return Direction::none;
    if (modifiers & anyModifier) return Direction::none;
    // Focus::none is let through on purpose of the mapping: with nothing focused, Right still
    // gives `forward`.
    if (focus == Focus::textInput || focus == Focus::itemView || focus == Focus::slider) return Direction::none;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return Direction::backward;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return Direction::forward;
        default:
            return Direction::none;
    }
}

ArrowFocusRule::Outcome ArrowFocusRule::handle(const Context& context, int key, Qt::KeyboardModifiers modifiers,
                                               Focus focus, const std::function<bool(bool)>& playlistStep) {
    // Eligibility is checked here because the Tab branch never goes through direction(), which
    // checks it for the arrows.
    if (playlistStep && eligible(context)) {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Shift is the only modifier a playlist step takes; Ctrl+Tab and the like pass on.
            if (!(modifiers & (anyModifier & ~Qt::KeyboardModifiers(Qt::ShiftModifier)))) {
                // Either form of Shift+Tab counts as backward: Key_Backtab, or Key_Tab with Shift
                // held.
                const bool backward = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
                if (playlistStep(backward)) return Outcome::consume;
            }
            // A Tab the step did not take goes on to the widget as typed, so the ordinary tab
            // chain still works from the row.
            return Outcome::pass;
        }
        const Direction step = direction(context, key, modifiers, focus);
        // A refused arrow falls through to the mapping below: Down with a step that answers false
        // ends as Outcome::tab.
        if (step != Direction::none && playlistStep(step == Direction::backward)) return Outcome::consume;
    }
    switch (direction(context, key, modifiers, focus)) {
        case Direction::forward:
            return Outcome::tab;
        case Direction::backward:
            return Outcome::backtab;
        case Direction::none:
            return Outcome::pass;
    }
    return Outcome::pass;
}

}  // namespace lorvane
