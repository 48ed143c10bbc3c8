// Walking the layouts for the stops, and chaining them.
#include "Lorvane/views/ReadingTabOrder.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace lorvane {

namespace {

struct Walk {
    std::vector<QWidget*> stops;

    // A widget is reached only from its parent, through the parent's layout or its list of
    // children: what the layout placed is passed over in the list, so each widget is taken once.
    void widget(QWidget* at) {
        if ((at->focusPolicy() & Qt::TabFocus) && at->focusProxy() == nullptr) stops.push_back(at);
        std::vector<QWidget*> placed;
        if (QLayout* own = at->layout()) {
            layout(own, at, placed);
            std::sort(placed.begin(), placed.end());
        }
        for (QObject* child : at->children()) {
            auto* inside = qobject_cast<QWidget*>(child);
            if (inside != nullptr && !inside->isWindow() &&
                !std::binary_search(placed.begin(), placed.end(), inside)) {
                widget(inside);
            }
        }
    }
    void layout(QLayout* layout, QWidget* owner, std::vector<QWidget*>& placed) {
        for (int index = 0; index < layout->count(); ++index) {
            QLayoutItem* item = layout->itemAt(index);
            if (item == nullptr) continue;
            if (QWidget* inside = item->widget(); inside != nullptr && inside->parentWidget() == owner) {
                if (std::find(placed.begin(), placed.end(), inside) != placed.end()) continue;
                placed.push_back(inside);
                widget(inside);
            } else if (QLayout* inner = item->layout()) {
                this->layout(inner, owner, placed);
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
