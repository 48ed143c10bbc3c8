// The colours of the window's menu bar and of every menu the program opens: the window's own dark
// backdrop with bright text, whatever the desktop's scheme, and unavailable commands dimmed.
#pragma once

#include <QPalette>

namespace lorvane {

struct SessionMenuPalette {
    // `palette` with the menu colours put in; the rest (highlight, fonts' roles) kept.
    static QPalette over(QPalette palette);
};

}  // namespace lorvane
