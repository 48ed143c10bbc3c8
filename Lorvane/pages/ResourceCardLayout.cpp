// Card and grid geometry.
#include "Lorvane/pages/ResourceCardLayout.h"

#include <QFontMetrics>

#include <algorithm>

#include "TamselUI/TextStyle.h"

namespace lorvane {

QFont ResourceCardLayout::titleFont() { return tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium); }
QFont ResourceCardLayout::subtitleFont() { return tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal); }
QFont ResourceCardLayout::dateFont() { return tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal); }

int ResourceCardLayout::columns(int width) { return std::max(1, (width + gap) / (cardWidth + gap)); }

int ResourceCardLayout::captionHeight() {
    const int title = QFontMetrics(titleFont()).lineSpacing() * 2;
    const int subtitle = QFontMetrics(subtitleFont()).lineSpacing() * 2;
    const int date = QFontMetrics(dateFont()).lineSpacing();
    return std::max(minimumCaption, title + lineGap + subtitle + lineGap + date);
}

int ResourceCardLayout::captionHeight(const MusicResource& resource) {
    int height = 0;
    const auto add = [&height](const std::string& text, const QFont& font, int most) {
        if (text.empty()) return;
        const QFontMetrics metrics(font);
        const int lines = most > 1 && metrics.horizontalAdvance(QString::fromStdString(text)) > cardWidth ? 2 : 1;
        height += metrics.lineSpacing() * lines + lineGap;
    };
    add(resource.title, titleFont(), 2);
    add(resource.subtitle, subtitleFont(), 2);
    if (resource.id.kind == ResourceKind::album && resource.releaseDate) height += QFontMetrics(dateFont()).lineSpacing() + lineGap;
    return std::max(minimumCaption, height - lineGap);
}

int ResourceCardLayout::cardHeight() { return cardWidth + captionGap + captionHeight(); }

int ResourceCardLayout::cardHeight(const MusicResource& resource) {
    return cardWidth + captionGap + captionHeight(resource);
}

int ResourceCardLayout::cardHeight(const std::vector<MusicResource>& resources) {
    return cardHeight(int(resources.size()), [&resources](int i) -> const MusicResource& { return resources[std::size_t(i)]; });
}

int ResourceCardLayout::rows(int count, int width) {
    if (count <= 0) return 0;
    const int perRow = columns(width);
    return (count + perRow - 1) / perRow;
}

int ResourceCardLayout::contentHeight(int count, int width) { return contentHeight(count, width, cardHeight()); }

int ResourceCardLayout::contentHeight(int count, int width, int cardHeight) {
    const int rowCount = rows(count, width);
    return rowCount == 0 ? 0 : rowCount * cardHeight + (rowCount - 1) * gap;
}

QRect ResourceCardLayout::cardRect(int index, int width) { return cardRect(index, width, cardHeight()); }

QRect ResourceCardLayout::cardRect(int index, int width, int cardHeight) {
    const int perRow = columns(width);
    const int row = index / perRow;
    const int column = index % perRow;
    return {column * (cardWidth + gap), row * (cardHeight + gap), cardWidth, cardHeight};
}

}  // namespace lorvane
