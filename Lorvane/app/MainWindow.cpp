// The main window starts empty; the views fill its central area. Its least size and its first
// place follow the screen's free area, less the frame the window manager draws around it.
#include "Lorvane/app/MainWindow.h"

#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "TamselUI/ScreenRoom.h"

namespace lorvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lorvane"));
    auto* content = new QWidget(this);
    content->setMinimumSize(leastContent_);
    setCentralWidget(content);
    resize(defaultSize);
}

QSize MainWindow::sizeWithin(QSize available) { return defaultSize.boundedTo(available); }

QSize MainWindow::leastContentWithin(QSize available, QSize around) {
    return minimumContentSize.boundedTo((available - around).expandedTo(QSize(0, 0)));
}

QMargins MainWindow::frame() const {
    const QWindow* handle = windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

QSize MainWindow::room(const QRect& available, const QMargins& frame) const {
    const QWindow* handle = windowHandle();
    const double ratio = handle != nullptr ? handle->devicePixelRatio() : devicePixelRatioF();
    return tamsel::ScreenRoom::within(available, frame, ratio).size();
}

QSize MainWindow::around() const {
    const QWidget* bar = menuWidget();
    return QSize(0, bar != nullptr && bar->isVisibleTo(this) ? bar->sizeHint().height() : 0);
}

void MainWindow::fitToScreen() {
    const QScreen* where = screen();
    if (where == nullptr) return;
    resize(sizeWithin(room(where->availableGeometry(), frame())));
    followScreen();
}

void MainWindow::followScreen() {
    const QScreen* where = screen();
    if (where == nullptr) return;
    const QMargins margins = frame();
    const QRect available = where->availableGeometry();
    const QSize room = this->room(available, margins);
    const QSize least = leastContentWithin(room, around());
    if (least != leastContent_) {
        leastContent_ = least;
        if (centralWidget() != nullptr) centralWidget()->setMinimumSize(least);
        // The window's own least follows at once, before a resize below asks for less.
        if (layout() != nullptr) layout()->activate();
    }
    // Before a window manager framed the window its size was chosen without the frame, and the
    // menu bar comes after the first frame: a window larger than the free area is brought back to
    // it, frame and all (none without a window manager, nor before one framed it), and moved inside
    // once as it first shows and once more the first time its frame is known. A window the user
    // moves later is left where they put it. A main window drawn inside another widget (a scene
    // of the snapshot renderer) has no place on a screen of its own.
    if (!isWindow() || !isVisible()) return;
    bool& once = margins.isNull() ? placedBare_ : placedInFrame_;
    const bool tooLarge = width() > room.width() || height() > room.height();
    if (!tooLarge && once) return;
    once = true;
    if (tooLarge) resize(size().boundedTo(room));
    if (available.contains(frameGeometry())) return;
    const QSize outer = size().grownBy(margins);
    const QRect placed = frameGeometry();
    move(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())),
         std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    // The menu bar, made after the window shows, takes its height from the content's room.
    case QEvent::LayoutRequest:
    case QEvent::ScreenChangeInternal:
        followScreen();
        break;
    default: break;
    }
    return handled;
}

void MainWindow::setContent(QWidget* content) {
    content->setMinimumSize(leastContent_);
    delete takeCentralWidget();
    setCentralWidget(content);
}

}  // namespace lorvane
