// The one-line hint of a wrapping label and its heights per width.
#include "Lorvane/views/FlowingLabel.h"

#include <algorithm>
#include <climits>

namespace lorvane {

namespace {

constexpr int unmeasuredLabelWidth = INT_MIN;

}  // namespace

FlowingLabel::FlowingLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    heights_.fill({unmeasuredLabelWidth, 0});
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

FlowingLabel::Wording FlowingLabel::wording() const {
    return {.text = text(),
            .font = font(),
            .margins = contentsMargins(),
            .margin = margin(),
            .indent = indent(),
            .frame = frameWidth(),
            .alignment = alignment(),
            .format = textFormat(),
            .wraps = wordWrap()};
}

int FlowingLabel::heightForWidth(int width) const {
    Wording now = wording();
    if (now != measuredWording_) {
        measuredWording_ = std::move(now);
        heights_.fill({unmeasuredLabelWidth, 0});
    }
    for (const auto& [measured, height] : heights_) {
        if (measured == width) return height;
    }
    const int height = QLabel::heightForWidth(width);
    heights_[nextHeight_] = {width, height};
    nextHeight_ = (nextHeight_ + 1) % heights_.size();
    return height;
}

}  // namespace lorvane
