// The exposure watch of a discovery suggestion.
#include "Lorvane/screens/SuggestionExposure.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace lorvane {

// Measures how much of a widget shows through its scroll viewports and calls a callback when that
// share reaches the threshold. Scroll bar changes and events of the widget or an enclosing
// viewport all lead to check(), which keeps the last answer in visible_ so that only a change
// matters.
double SuggestionExposure::visibleFraction(const QWidget& widget) {
    if (!widget.isVisible() || widget.width() <= 0 || widget.height() <= 0) return 0;
    const QRect own(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    QRect seen = own;
    for (QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(parent);
        if (!area) continue;
        const QWidget* port = area->viewport();
        // Each enclosing viewport cuts the rectangle further, in global coordinates so that nested
        // areas compare. A 200 by 100 widget with 40 pixels of its height in view gives 8000 /
        // 20000 = 0.4, below the threshold.
        seen &= QRect(port->mapToGlobal(QPoint(0, 0)), port->size());
        if (seen.isEmpty()) return 0;
    }
    return double(seen.width()) * seen.height() / (double(own.width()) * own.height());
}

SuggestionExposure::SuggestionExposure(QWidget& widget, std::function<void()> seen)
    : QObject(&widget), widget_(widget), seen_(std::move(seen)) {
    widget_.installEventFilter(this);
    watchAncestors();
}

void SuggestionExposure::watchAncestors() {
    for (QWidget* parent = widget_.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(parent);
        // Skipping known areas matters because this runs again after a move or reparenting: a
        // second connection would run check() twice per scroll.
        if (!area || watched_.contains(area)) continue;
        watched_.insert(area);
        for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            connect(bar, &QScrollBar::valueChanged, this, &SuggestionExposure::check);
        }
        area->viewport()->installEventFilter(this);
    }
}

bool SuggestionExposure::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ParentChange:
            if (watched == &widget_) watchAncestors();
            check();
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

void SuggestionExposure::check() {
    const bool visible = visibleFraction(widget_) >= threshold;
    // Falling below the threshold is stored silently, which arms the callback for the next
    // appearance.
    if (visible == visible_) return;
    visible_ = visible;
    if (visible_ && seen_) seen_();
}

}  // namespace lorvane
