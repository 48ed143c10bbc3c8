// The preferences window over the kit's fixed-width window host.
#include "TamselUI/PreferencesWindow.h"

namespace tamsel {

// Opens preferences windows through one host, at one of two fixed widths. show() and make() pass
// the same title, close callback and content builder to different calls of that host, and close()
// acts on whichever window the host holds at that moment.
PreferencesWindow::PreferencesWindow(QObject* parent)
    : QObject(parent), host_(/*closesWithCommandW=*/true, /*anchorsTop=*/true, /*scrollsContent=*/true) {}

FixedNativeWindow* PreferencesWindow::show(const QString& title, bool wide, std::function<void()> onClose,
                                           const FixedWindow::ContentBuilder& content) {
    return host_.show(title, std::move(onClose), content, wide ? wideWidth : narrowWidth);
}

FixedNativeWindow* PreferencesWindow::make(const QString& title, bool wide, std::function<void()> onClose,
                                           const FixedWindow::ContentBuilder& content) {
    return host_.makeWindow(title, std::move(onClose), content, wide ? wideWidth : narrowWidth);
}

void PreferencesWindow::close() {
    // With no window in the host this does nothing.
    if (host_.window() != nullptr) host_.window()->close();
}

}  // namespace tamsel
