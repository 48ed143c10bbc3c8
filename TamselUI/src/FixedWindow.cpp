// Fixed-size window host.
#include "TamselUI/FixedWindow.h"

#include "TamselUI/Environment.h"
#include "TamselUI/ScreenRoom.h"
#include "TamselUI/SystemColor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace tamsel {
namespace {

bool isTextEditor(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

// Reports the size a scrolled content wants whenever its layout changes.
class SizeWatcher final : public QObject {
public:
    // The report has the content's hint, and the widest it can be laid out when it bounds its own
    // width (else 0).
    SizeWatcher(QWidget* content, std::function<void(QSizeF, int)> report)
        : QObject(content), content_(content), report_(std::move(report)) {
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == content_ &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)) {
            const bool bounded = content_->maximumWidth() < QWIDGETSIZE_MAX;
            report_(QSizeF(content_->sizeHint()), bounded ? content_->maximumWidth() : 0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* content_;
    std::function<void(QSizeF, int)> report_;
};

// A bar-material strip with a separator line along the top of a scrolled view, shown while the
// content is scrolled more than a point; it takes no clicks.
class ScrollEdge final : public QWidget {
public:
    explicit ScrollEdge(QScrollArea* area) : QWidget(area), area_(area) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        area->installEventFilter(this);
        QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                         [this] { follow(); });
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == area_ && event->type() == QEvent::Resize) {
            follow();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The scheme of what scrolls under it: content that installs its own (a dark Settings)
        // gets a strip of its own scheme, not the window's default.
        const QWidget* content = area_->widget();
        const ColorScheme scheme = EnvironmentHost::of(content != nullptr ? content : this).colorScheme;
        painter.fillRect(rect(), systemColor(SystemColor::barMaterial, scheme));
        painter.fillRect(QRect(0, height() - 1, width(), 1), systemColor(SystemColor::separator, scheme));
    }

private:
    void follow() {
        setGeometry(0, 0, area_->width(), 28);
        setVisible(area_->verticalScrollBar()->value() > 1);
        raise();
    }

    QScrollArea* area_;
};

}  // namespace

FixedNativeWindow::FixedNativeWindow() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool FixedNativeWindow::isCloseShortcut(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers relevant =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key == Qt::Key_W && relevant == Qt::ControlModifier;
}

void FixedNativeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        QWidget* focused = focusWidget();
        if (focused != nullptr && isTextEditor(focused) && focused->hasFocus()) {
            focused->clearFocus();  // ends editing; the next Escape closes
        } else {
            close();
        }
        return;
    }
    if (closesWithCommandW && isCloseShortcut(event->key(), event->modifiers())) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FixedNativeWindow::closeEvent(QCloseEvent* event) {
    if (QWidget* focused = focusWidget(); focused != nullptr && isTextEditor(focused)) {
        focused->clearFocus();
    }
    QWidget::closeEvent(event);
    if (onClose) {
        onClose();
    }
}

bool FixedNativeWindow::event(QEvent* event) {
    // A window manager that frames the window where it stands (it was placed by its own geometry)
    // moves and resizes nothing: the frame shows by the time the window is shown or activated.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::ActivationChange) &&
        onGeometryChange) {
        onGeometryChange(type == QEvent::Move);
    }
    if (event->type() == QEvent::WinIdChange && windowHandle() != nullptr &&
        watchedWindow_ != windowHandle()) {
        watchedWindow_ = windowHandle();
        QObject::connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            if (onScreenChange) {
                onScreenChange();
            }
        });
    }
    return QWidget::event(event);
}

FixedWindow::FixedWindow(bool closesWithCommandW, bool anchorsTop, bool scrollsContent,
                         QObject* parent)
    : QObject(parent), closesWithCommandW_(closesWithCommandW), anchorsTop_(anchorsTop),
      scrollsContent_(scrollsContent) {}

FixedWindow::~FixedWindow() { delete window_; }

FixedNativeWindow* FixedWindow::makeWindow(const QString& title, std::function<void()> onClose,
                                           const ContentBuilder& content, int width) {
    if (window_ != nullptr) {
        window_->onClose = std::move(onClose);
        return window_;
    }
    auto* window = new FixedNativeWindow;
    window->onClose = std::move(onClose);
    window->closesWithCommandW = closesWithCommandW_;
    window->setWindowTitle(title);
    QPointer<FixedWindow> self(this);
    // The window is as wide as the caller fixed it, whatever width the content hints; only its
    // height follows the content. Content that bounds its own width wider (the preferences at a
    // larger type size) widens it, as far as the room allows; narrower, the content lays itself
    // out at the window's width.
    const auto report = [self, width](QSizeF size, int fixedWidth) {
        if (self != nullptr) {
            self->contentSizeChanged(QSizeF(std::max(width, fixedWidth), size.height()));
        }
    };
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* built = content();
    if (scrollsContent_) {
        auto* scroll = new QScrollArea(window);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(built);
        // Content that can be shorter than it asks (a pane that scrolls on its own) takes the
        // window's height; content that cannot scrolls here as a whole.
        scroll->setWidgetResizable(true);
        new SizeWatcher(built, report);
        scrollEdge_ = new ScrollEdge(scroll);
        layout->addWidget(scroll);
    } else {
        EnvironmentHost::change(window, [report](Environment& values) {
            values.fixedWindowSizeReport = [report](QSizeF size) { report(size, 0); };
        });
        built->setParent(window);
        built->setFixedWidth(width);
        layout->addWidget(built, 0, Qt::AlignTop);
    }
    window->resize(width, 480);
    window->onGeometryChange = [self](bool moved) {
        if (self != nullptr) self->followGeometryChange(moved);
    };
    window->onScreenChange = [self] {
        if (self != nullptr) {
            self->screenChanged();
        }
    };
    window_ = window;
    return window;
}

FixedNativeWindow* FixedWindow::show(const QString& title, std::function<void()> onClose,
                                     const ContentBuilder& content, int width) {
    FixedNativeWindow* window = makeWindow(title, std::move(onClose), content, width);
    if (!window->isVisible()) {
        if (anchorsTop_) {
            if (contentSize_) {
                resize(contentSize_->width(), contentSize_->height());
            }
            centerOnPointerScreen(window);
            centersAfterResize_ = !contentSize_.has_value();
        } else {
            centerOnPointerScreen(window);
            centersAfterResize_ = false;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void FixedWindow::contentSizeChanged(QSizeF size) {
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width()) ||
        !std::isfinite(size.height())) {
        return;
    }
    contentSize_ = size;
    if (resizePending_) {
        return;  // the pending resize takes the newest size
    }
    resizePending_ = true;
    QMetaObject::invokeMethod(this, &FixedWindow::applyPendingResize, Qt::QueuedConnection);
}

void FixedWindow::applyPendingResize() {
    if (!resizePending_) {
        return;
    }
    resizePending_ = false;
    if (contentSize_) {
        resize(contentSize_->width(), contentSize_->height());
    }
}

void FixedWindow::followGeometryChange(bool moved) {
    if (window_ == nullptr) return;
    // A move the last fit did not make (the first placement, the user's drag, the window manager's
    // choice) is where the window stands from then on.
    if (moved && window_->geometry().top() != fittedTop_) placedTop_ = window_->geometry().top();
    const QWindow* handle = window_->windowHandle();
    if (fittedFrame_ && handle != nullptr && handle->frameMargins() != *fittedFrame_) screenChanged();
}

QRect FixedWindow::fit(const QRect& current, QSizeF content, const QRect& visible,
                       bool anchorsTop) {
    const double rounded = std::ceil(content.height() / 4.0) * 4.0;
    const double height = std::min(rounded, std::max(double(visible.height()), 1.0));
    const int w = std::min(visible.width(), static_cast<int>(std::ceil(content.width())));
    const int h = std::min(visible.height(), static_cast<int>(height));
    const QPointF centre = QRectF(current).center();
    double y = anchorsTop ? current.top() : centre.y() - h / 2.0;
    double x = centre.x() - w / 2.0;
    x = std::max<double>(visible.left(), std::min<double>(visible.left() + visible.width() - w, x));
    y = std::max<double>(visible.top(), std::min<double>(visible.top() + visible.height() - h, y));
    return QRect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h);
}

void FixedWindow::resize(double width, double height) {
    if (window_ == nullptr) {
        return;
    }
    QScreen* screen = window_->screen() != nullptr ? window_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame a window manager draws around the window stays on the screen too.
    const QWindow* handle = window_->windowHandle();
    QRect visible = screen->availableGeometry();
    fittedFrame_ = handle != nullptr ? handle->frameMargins() : QMargins();
    if (handle != nullptr) visible = ScreenRoom::within(visible, *fittedFrame_, handle->devicePixelRatio());
    QRect current = window_->geometry();
    if (anchorsTop_ && placedTop_) current.moveTop(*placedTop_);
    const QRect target = fit(current, QSizeF(width, height), visible, anchorsTop_);
    fittedTop_ = target.top();
    if (target != window_->geometry()) {
        window_->setGeometry(target);
    }
    if (centersAfterResize_) {
        centersAfterResize_ = false;
        centerOnPointerScreen(window_);
    }
}

void FixedWindow::screenChanged() {
    if (contentSize_) {
        resize(contentSize_->width(), contentSize_->height());
    }
}

void FixedWindow::centerOnPointerScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect visible = screen->availableGeometry();
    const QSize size = window->size();
    window->move(static_cast<int>(std::lround(visible.center().x() + 0.5 - size.width() / 2.0)),
                 static_cast<int>(std::lround(visible.center().y() + 0.5 - size.height() / 2.0)));
}

}  // namespace tamsel
