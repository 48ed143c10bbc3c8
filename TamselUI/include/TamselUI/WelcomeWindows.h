// The two welcome windows a host keeps for the life of the process: the step-by-step one, a
// 560-point fixed-size window that closes with Ctrl+W and keeps its top edge as it grows, and the
// plain one-page window, as large as its content. Both show their first content on every show.
#pragma once

#include "TamselUI/FixedWindow.h"

#include <QPointer>

namespace tamsel {

class WelcomeStepsWindow final {
public:
    static constexpr int width = 560;

    FixedNativeWindow* show(const QString& title, std::function<void()> onClose,
                            const FixedWindow::ContentBuilder& content);
    FixedNativeWindow* make(const QString& title, std::function<void()> onClose,
                            const FixedWindow::ContentBuilder& content);
    void close();
    FixedWindow& host() { return host_; }

private:
    FixedWindow host_{true, true, false};
};

class WelcomeWindow final {
public:
    ~WelcomeWindow();

    QWidget* show(const QString& title, const FixedWindow::ContentBuilder& content);
    void close();
    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
};

}  // namespace tamsel
