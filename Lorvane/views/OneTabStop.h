// A group of controls the arrows walk (a row of cards, a group of choices) is one stop of the
// window's Tab chain: the focused control holds it, else the one the group prefers, else its first.
#pragma once

#include <QWidget>

#include <algorithm>
#include <vector>

namespace lorvane {

struct OneTabStop {
    // Gives the group's Tab stop to one control and leaves the others to the pointer and the
    // arrows. `preferred` names the control that holds it while none is focused.
    template <class Control, class Preferred>
    static void keep(const std::vector<Control*>& controls, Preferred preferred) {
        auto holder = std::ranges::find_if(controls, [](const Control* control) { return control->hasFocus(); });
        if (holder == controls.end()) holder = std::ranges::find_if(controls, preferred);
        if (holder == controls.end()) holder = controls.begin();
        for (Control* control : controls) control->setFocusPolicy(control == *holder ? Qt::StrongFocus : Qt::ClickFocus);
    }
};

}  // namespace lorvane
