// The height override, the icon override and the scroll-to-end pass of a snapshot render.
#include "Lorvane/snapshot/SnapshotWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QScrollBar>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "Lorvane/snapshot/SnapshotFlags.h"

namespace lorvane {

namespace {

// The whole text as a floating-point number, exponents, infinity and not-a-number included.
std::optional<double> readNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return number;
}

void scrollAreaToEnd(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (area == nullptr) return;
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
}

}  // namespace

double SnapshotWindow::snapshotHeight(double defaultHeight, const std::vector<std::string>& arguments) {
    const auto text = SnapshotFlags::value(arguments, "--snapshot-height=");
    if (!text) return defaultHeight;
    const auto number = readNumber(*text);
    if (!number) return defaultHeight;
    double height = *number > maximumHeight ? maximumHeight : *number;
    if (std::isnan(height) || height < minimumHeight) height = minimumHeight;
    return height;
}

bool SnapshotWindow::applySnapshotIcon(const std::vector<std::string>& arguments) {
    const auto path = SnapshotFlags::value(arguments, "--snapshot-icon=");
    if (!path) return false;
    const QImage image(QString::fromStdString(*path));
    if (image.isNull()) return false;
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

void SnapshotWindow::scrollToBottom(QWidget* view) {
    if (view == nullptr) return;
    scrollAreaToEnd(view);
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) scrollToBottom(child);
}

}  // namespace lorvane
