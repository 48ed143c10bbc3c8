// The icon override and the scroll-to-end pass of a snapshot render.
#include "Lorvane/snapshot/SnapshotWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QScrollBar>


namespace lorvane {

namespace {

// Replaces the application icon from an image file, and walks a widget tree moving each scroll
// area's vertical bar to its maximum; widgets of other kinds are passed over, but their children
// are still visited.
void scrollAreaToEnd(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (area == nullptr) return;
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace

bool SnapshotWindow::applySnapshotIcon(const std::optional<std::filesystem::path>& path) {
    if (!path) return false;
    const QImage image(QString::fromStdString(path->string()));
    if (image.isNull()) return false;
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

void SnapshotWindow::scrollToBottom(QWidget* view) {
    if (view == nullptr) return;
    scrollAreaToEnd(view);
    // Only direct children are listed because the recursion reaches the deeper levels; a full
    // search here would visit them repeatedly.
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) scrollToBottom(child);
}

}  // namespace lorvane
