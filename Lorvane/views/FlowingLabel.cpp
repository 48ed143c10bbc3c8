// The one-line hint of a wrapping label.
#include "Lorvane/views/FlowingLabel.h"

#include <algorithm>

namespace lorvane {

FlowingLabel::FlowingLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize FlowingLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin() + std::max(0, indent());
    // The advance can round below the width the text is laid out at; a point more keeps the
    // last word on the line.
    const int natural = fontMetrics().size(Qt::TextExpandTabs, text()).width() + extra + 1;
    const int width = std::min(natural, maximumWidth());
    return {width, heightForWidth(width)};
}

}  // namespace lorvane
