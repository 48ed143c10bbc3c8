// Walking the layouts for the stops, and chaining them.
#include "Lorvane/views/ReadingTabOrder.h"

#include <QLayout>
#include <QWidget>

#include <unordered_set>

namespace lorvane {

namespace {

struct Walk {
    std::vector<QWidget*> stops;
    std::unordered_set<const QWidget*> seen;

    void widget(QWidget* at) {
        if (!seen.insert(at).second) return;
        if ((at->focusPolicy() & Qt::TabFocus) && at->focusProxy() == nullptr) stops.push_back(at);
        if (QLayout* own = at->layout()) layout(own, at);
        for (QObject* child : at->children()) {
            auto* placed = qobject_cast<QWidget*>(child);
            if (placed != nullptr && !placed->isWindow()) widget(placed);
        }
    }
    void layout(QLayout* layout, QWidget* owner) {
        for (int index = 0; index < layout->count(); ++index) {
            QLayoutItem* item = layout->itemAt(index);
            if (item == nullptr) continue;
            if (QWidget* placed = item->widget(); placed != nullptr && placed->parentWidget() == owner) {
                widget(placed);
            } else if (QLayout* inner = item->layout()) {
                this->layout(inner, owner);
            }
        }
    }
};

}  // namespace

std::vector<QWidget*> ReadingTabOrder::stops(QWidget& root) {
    Walk walk;
    walk.widget(&root);
    return std::move(walk.stops);
}

void ReadingTabOrder::chain(const std::vector<QWidget*>& stops) {
    for (std::size_t index = 1; index < stops.size(); ++index) {
        QWidget* before = stops[index - 1];
        QWidget* after = stops[index];
        if (before->window() == after->window() && before->nextInFocusChain() != after) {
            QWidget::setTabOrder(before, after);
        }
    }
}

}  // namespace lorvane
