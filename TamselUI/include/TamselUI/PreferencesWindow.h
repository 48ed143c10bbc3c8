// The one preferences window of an application: built at its first showing with its content, kept
// for the life of its owner, hidden on close and brought back to the front by the next show.
#pragma once

#include "TamselUI/FixedWindow.h"

namespace tamsel {

class PreferencesWindow final : public QObject {
    Q_OBJECT
public:
    static constexpr int wideWidth = 768;
    static constexpr int narrowWidth = 560;

    explicit PreferencesWindow(QObject* parent = nullptr);

    // Later calls reuse the window and its first content; only the close action is replaced.
    FixedNativeWindow* show(const QString& title, bool wide, std::function<void()> onClose,
                            const FixedWindow::ContentBuilder& content);
    FixedNativeWindow* make(const QString& title, bool wide, std::function<void()> onClose,
                            const FixedWindow::ContentBuilder& content);
    // Closes the window if it was ever built.
    void close();
    FixedNativeWindow* window() const { return host_.window(); }
    FixedWindow& host() { return host_; }

private:
    FixedWindow host_;
};

}  // namespace tamsel
