// The one key walk of painted lists and grids.
#include "Lorvane/views/ListKeys.h"

#include <algorithm>

namespace lorvane {

// Turns the key into a signed step through one flat index, then checks where it lands against the
// ends; Home and End skip the step.
std::optional<int> ListKeys::target(int key, Qt::KeyboardModifiers modifiers, const Shape& shape) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    const int last = shape.count - 1;
    // At 0 the step would vanish, and Down with no current item would count as backward.
    const int perRow = std::max(1, shape.perRow);
    const int perPage = std::max(1, shape.perPage);
    int step = 0;
    switch (key) {
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Right: step = 1; break;
        case Qt::Key_Up: step = -perRow; break;
        case Qt::Key_Down: step = perRow; break;
        case Qt::Key_Home: return shape.count > 0 ? std::optional(0) : std::nullopt;
        case Qt::Key_End: return shape.count > 0 ? std::optional(last) : std::nullopt;
        case Qt::Key_PageUp: step = -perPage; break;
        case Qt::Key_PageDown: step = perPage; break;
        default: return std::nullopt;
    }
    if (shape.count <= 0) return std::nullopt;
    if (shape.current < 0 || shape.current > last) return step > 0 ? 0 : last;
    const int to = shape.current + step;
    const bool page = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // With 10 items, 4 a row and item 8 current, Down reaches 12 and stays on 8, while Page Down
    // goes to 9.
    if (to < 0) return page ? 0 : shape.current;
    if (to > last) return page ? last : shape.current;
    return to;
}

}  // namespace lorvane
