// The main window starts empty; the views fill its central area.
#include "Lorvane/app/MainWindow.h"

#include <QScreen>
#include <QWidget>

namespace lorvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lorvane"));
    auto* content = new QWidget(this);
    content->setMinimumSize(minimumContentSize);
    setCentralWidget(content);
    resize(defaultSize);
}

QSize MainWindow::sizeWithin(QSize available) {
    return defaultSize.boundedTo(available).expandedTo(minimumContentSize);
}

void MainWindow::fitToScreen() {
    if (const QScreen* where = screen()) {
        resize(sizeWithin(where->availableGeometry().size()));
    }
}

void MainWindow::setContent(QWidget* content) {
    content->setMinimumSize(minimumContentSize);
    delete takeCentralWidget();
    setCentralWidget(content);
}

}  // namespace lorvane
