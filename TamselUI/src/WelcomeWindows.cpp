// Welcome windows.
#include "TamselUI/WelcomeWindows.h"

#include <QVBoxLayout>

namespace tamsel {

// Two ways to show welcome content: one class passes its calls to a host that holds the window,
// the other builds a plain top-level widget itself, keeps it and shows that same one again.
FixedNativeWindow* WelcomeStepsWindow::show(const QString& title, std::function<void()> onClose,
                                            const FixedWindow::ContentBuilder& content) {
    return host_.show(title, std::move(onClose), content, width);
}

FixedNativeWindow* WelcomeStepsWindow::make(const QString& title, std::function<void()> onClose,
                                            const FixedWindow::ContentBuilder& content) {
    return host_.makeWindow(title, std::move(onClose), content, width);
}

void WelcomeStepsWindow::close() {
    if (host_.window() != nullptr) {
        host_.window()->close();
    }
}

WelcomeWindow::~WelcomeWindow() { delete window_; }

QWidget* WelcomeWindow::show(const QString& title, const FixedWindow::ContentBuilder& content) {
    // Only the first call uses title and content; later calls bring back the window as first
    // built.
    if (window_ == nullptr) {
        auto* window = new QWidget(nullptr, Qt::Window);
        // Closing merely hides the window, so window_ stays valid for the next show() until the
        // destructor deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setWindowTitle(title);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(content());
        window_ = window;
    }
    // A window already visible keeps its place; a hidden one takes its final size before it is
    // centred.
    if (!window_->isVisible()) {
        window_->adjustSize();
        FixedWindow::centerOnPointerScreen(window_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

void WelcomeWindow::close() {
    if (window_ != nullptr) {
        window_->close();
    }
}

}  // namespace tamsel
