// Card and grid geometry.
#include "Lorvane/pages/ResourceCardLayout.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "Lorvane/views/TextScale.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

int scaled(int points, double scale) { return std::max(1, int(std::lround(points * scale))); }

}  // namespace

ResourceCardLayout::ResourceCardLayout(double scale)
    : scale_(scale > 0 ? scale : 1.0),
      cardWidth_(scaled(defaultCardWidth, scale_)),
      gap_(scaled(16, scale_)),
      captionGap_(scaled(8, scale_)),
      lineGap_(scaled(4, scale_)),
      minimumCaption_(scaled(48, scale_)),
      badgeSide_(scaled(27, scale_)),
      badgeInset_(scaled(8, scale_)),
      badgeArrowMargin_(scaled(7, scale_)) {}

ResourceCardLayout ResourceCardLayout::of(const QWidget& view) {
    // A smaller font than the default leaves the cards at their size: 156 points are the least.
    return ResourceCardLayout(std::max(1.0, TextScale::ofApplication(view.font())));
}

ResourceCardLayout ResourceCardLayout::fitting(int width) const {
    ResourceCardLayout fitted = *this;
    if (width > 0 && width < cardWidth_) fitted.cardWidth_ = width;
    return fitted;
}

QFont ResourceCardLayout::titleFont() const {
    return tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium, scale_);
}
QFont ResourceCardLayout::subtitleFont() const {
    return tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, scale_);
}
QFont ResourceCardLayout::dateFont() const {
    return tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal, scale_);
}

int ResourceCardLayout::columns(int width) const { return std::max(1, (width + gap_) / (cardWidth_ + gap_)); }

int ResourceCardLayout::captionHeight() const {
    const int title = QFontMetrics(titleFont()).lineSpacing() * 2;
    const int subtitle = QFontMetrics(subtitleFont()).lineSpacing() * 2;
    const int date = QFontMetrics(dateFont()).lineSpacing();
    return std::max(minimumCaption_, title + lineGap_ + subtitle + lineGap_ + date);
}

int ResourceCardLayout::captionHeight(const MusicResource& resource) const {
    int height = 0;
    const auto add = [this, &height](const std::string& text, const QFont& font, int most) {
        if (text.empty()) return;
        const QFontMetrics metrics(font);
        const int lines = most > 1 && metrics.horizontalAdvance(QString::fromStdString(text)) > cardWidth_ ? 2 : 1;
        height += metrics.lineSpacing() * lines + lineGap_;
    };
    add(resource.title, titleFont(), 2);
    add(resource.subtitle, subtitleFont(), 2);
    if (resource.id.kind == ResourceKind::album && resource.releaseDate) {
        height += QFontMetrics(dateFont()).lineSpacing() + lineGap_;
    }
    return std::max(minimumCaption_, height - lineGap_);
}

int ResourceCardLayout::cardHeight() const { return cardWidth_ + captionGap_ + captionHeight(); }

int ResourceCardLayout::cardHeight(const MusicResource& resource) const {
    return cardWidth_ + captionGap_ + captionHeight(resource);
}

int ResourceCardLayout::cardHeight(const std::vector<MusicResource>& resources) const {
    return cardHeight(int(resources.size()), [&resources](int i) -> const MusicResource& { return resources[std::size_t(i)]; });
}

int ResourceCardLayout::rows(int count, int width) const {
    if (count <= 0) return 0;
    const int perRow = columns(width);
    return (count + perRow - 1) / perRow;
}

int ResourceCardLayout::contentHeight(int count, int width) const { return contentHeight(count, width, cardHeight()); }

int ResourceCardLayout::contentHeight(int count, int width, int cardHeight) const {
    const int rowCount = rows(count, width);
    return rowCount == 0 ? 0 : rowCount * cardHeight + (rowCount - 1) * gap_;
}

QRect ResourceCardLayout::cardRect(int index, int width) const { return cardRect(index, width, cardHeight()); }

QRect ResourceCardLayout::cardRect(int index, int width, int cardHeight) const {
    const int perRow = columns(width);
    const int row = index / perRow;
    const int column = index % perRow;
    return {column * (cardWidth_ + gap_), row * (cardHeight + gap_), cardWidth_, cardHeight};
}

}  // namespace lorvane
