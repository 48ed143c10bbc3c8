// The window's own alert: a message box dark as the window is, standing on its own backdrop, its
// texts shown as written, over the window that asked for it.
#pragma once

#include <QMessageBox>

namespace lorvane {

struct SessionAlert {
    static void style(QMessageBox& alert);
};

}  // namespace lorvane
