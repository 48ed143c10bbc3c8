// The main window starts empty; the views fill its central area.
#include "Lorvane/app/MainWindow.h"

#include <QWidget>

namespace lorvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lorvane"));
    auto* content = new QWidget(this);
    content->setMinimumSize(minimumContentSize);
    setCentralWidget(content);
    resize(defaultSize);
}

void MainWindow::setContent(QWidget* content) {
    content->setMinimumSize(minimumContentSize);
    delete takeCentralWidget();
    setCentralWidget(content);
}

}  // namespace lorvane
