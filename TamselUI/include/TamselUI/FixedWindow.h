// Windows whose width the caller fixes and whose height follows their content: made once on
// first show, kept and reused with their first content, resized (at most once per turn of the
// event loop, to a multiple of 4, capped by the screen) and placed so they stay on screen.
#pragma once

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSizeF>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

namespace tamsel {

// The window class: Escape ends editing in a text field first and closes on the next press;
// Ctrl+W closes when asked to.
class FixedNativeWindow final : public QWidget {
    Q_OBJECT
public:
    FixedNativeWindow();

    bool closesWithCommandW = false;
    std::function<void()> onClose;
    // The window moved to another screen.
    std::function<void()> onScreenChange;
    // The window moved (true), or changed size, showed or was activated (false), by whatever cause:
    // its own fit, the user, a window manager framing it or taking the frame away.
    std::function<void(bool moved)> onGeometryChange;

    // Whether a key press is the window's close shortcut: exactly Ctrl with W.
    static bool isCloseShortcut(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<QWindow> watchedWindow_;
};

class FixedWindow final : public QObject {
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget*()>;

    FixedWindow(bool closesWithCommandW, bool anchorsTop, bool scrollsContent,
                QObject* parent = nullptr);
    ~FixedWindow() override;

    // Makes or reuses the window and brings it to the front; a visible window is not moved.
    FixedNativeWindow* show(const QString& title, std::function<void()> onClose,
                            const ContentBuilder& content, int width);
    // Makes the window without showing it; a second call returns it without building content.
    FixedNativeWindow* makeWindow(const QString& title, std::function<void()> onClose,
                                  const ContentBuilder& content, int width);

    // Where content reports the size it needs; invalid sizes are dropped, bursts coalesce into
    // one resize to the last size.
    void contentSizeChanged(QSizeF size);
    void resize(double width, double height);
    void screenChanged();

    FixedNativeWindow* window() const { return window_; }
    std::optional<QSizeF> contentSize() const { return contentSize_; }
    bool isResizePending() const { return resizePending_; }
    // The strip along the top of scrolling content, shown while it is scrolled.
    QWidget* scrollEdge() const { return scrollEdge_; }

    // The frame for content of a size on a screen's visible area (less the frame a window manager
    // draws, which the caller takes off): height rounded up to a multiple of 4 and at most the
    // visible height; the top edge (or the vertical centre) and the horizontal centre kept;
    // pushed back inside the visible area.
    static QRect fit(const QRect& current, QSizeF content, const QRect& visible, bool anchorsTop);
    static void centerOnPointerScreen(QWidget* window);

private:
    void applyPendingResize();
    void followGeometryChange(bool moved);

    bool closesWithCommandW_;
    bool anchorsTop_;
    bool scrollsContent_;
    QPointer<FixedNativeWindow> window_;
    std::optional<QSizeF> contentSize_;
    bool resizePending_ = false;
    bool centersAfterResize_ = false;
    QPointer<QWidget> scrollEdge_;
    // The top the window stands at by its own placement or the user's move, and the top the last
    // fit gave it: a content taller than the screen pushes the window up for a while, and a
    // shorter one brings it back down to where it stood.
    std::optional<int> placedTop_;
    std::optional<int> fittedTop_;
    // The frame the last fit left room for. A window manager frames a window some time after it
    // shows, and takes the frame away when it hides, in no fixed order with the window's own
    // moves; the fit is made again whenever the frame is not the one it allowed for.
    std::optional<QMargins> fittedFrame_;
};

}  // namespace tamsel
