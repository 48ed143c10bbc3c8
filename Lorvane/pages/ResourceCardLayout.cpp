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

// Rounds to the nearest point and never falls below 1: 27 at a scale of 1.1 is 29.7 and becomes
// 30.
int scaled(int points, double scale) { return std::max(1, int(std::lround(points * scale))); }

}  // namespace

// A scale that is zero, negative or not a number falls back to 1. Every other size reads `scale_`,
// so it must stay the first member declared.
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
    return ResourceCardLayout(TextScale::of(view));
}

// Narrows the card alone; the scale, fonts and gaps stay. A width of zero or less is ignored.
// Since equality compares the card width too, a fitted layout differs from the one it came from.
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

// One gap is added to the width because n cards have only n - 1 gaps between them. At the default
// sizes 672 points hold (672 + 16) / 172 = 4 cards, and 671 hold 3.
int ResourceCardLayout::columns(int width) const { return std::max(1, (width + gap_) / (cardWidth_ + gap_)); }

int ResourceCardLayout::captionHeight() const {
    const int title = QFontMetrics(titleFont()).lineSpacing() * 2;
    const int subtitle = QFontMetrics(subtitleFont()).lineSpacing() * 2;
    const int date = QFontMetrics(dateFont()).lineSpacing();
    return std::max(minimumCaption_, title + lineGap_ + subtitle + lineGap_ + date);
}

// Takes the fonts' metrics afresh on every call; for a list, the cardHeight() template keeps one
// measure for all its cards.
int ResourceCardLayout::captionHeight(const MusicResource& resource) const {
    return CaptionMeasure(*this).captionHeight(resource);
}

// -1 marks an advance not measured yet. `metrics` must stay declared before `lineSpacing`, which
// is read from it.
ResourceCardLayout::CaptionMeasure::Font::Font(const QFont& font)
    : metrics(font), exact(font), lineSpacing(metrics.lineSpacing()) {
    advances.fill(-1);
}

// Keeps a reference to the layout, which must outlive the measure.
ResourceCardLayout::CaptionMeasure::CaptionMeasure(const ResourceCardLayout& layout)
    : layout_(layout),
      title_(layout.titleFont()),
      subtitle_(layout.subtitleFont()),
      dateLine_(QFontMetrics(layout.dateFont()).lineSpacing()) {}

int ResourceCardLayout::CaptionMeasure::captionHeight(const MusicResource& resource) {
    int height = 0;
    const auto add = [this, &height](Font& font, const std::string& text) {
        if (text.empty()) return;
        height += font.lineSpacing * lines(font, text) + layout_.lineGap_;
    };
    add(title_, resource.title);
    add(subtitle_, resource.subtitle);
    if (resource.id.kind == ResourceKind::album && resource.releaseDate) height += dateLine_ + layout_.lineGap_;
    // Every block added a gap after itself, so the last one comes off. A resource with no text at
    // all would go below zero here and gets the minimum instead.
    return std::max(layout_.minimumCaption_, height - layout_.lineGap_);
}

// Sums the advances of the text's letters, decoding one-byte and two-byte UTF-8 by hand, and
// builds a QString only when that sum can't settle the question.
int ResourceCardLayout::CaptionMeasure::lines(Font& font, const std::string& text) const {
    const int width = layout_.cardWidth_;
    const auto shaped = [&] { return font.metrics.horizontalAdvance(QString::fromStdString(text)) > width ? 2 : 1; };
    // Kerning moves a text of this length by a point or two either way; a sum within the margin
    // of the width is shaped.
    float sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t letter = lead;
        if (lead < 0x80) {
            ++i;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // Joins the five low bits of the first byte with the six of the second: C3 A9 gives
            // 0xC0 | 0x29 = 0xE9, é.
            letter = char32_t(lead & 0x1F) << 6 | char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F);
            i += 2;
        } else {
            // Longer sequences and a two-byte letter cut off at the end are left to Qt's own
            // decoding.
            return shaped();
        }
        // Two bytes can encode letters up to 0x7FF, beyond the table, so this check must come
        // before the lookup.
        if (letter < 0x20 || letter >= tabled) return shaped();
        float& advance = font.advances[letter];
        // Measured on first use and kept in the font, so later captions of the same measure reuse
        // it.
        if (advance < 0) advance = float(font.exact.horizontalAdvance(QChar(char16_t(letter))));
        sum += advance;
    }
    // On a 156-point card a sum of 130 has a margin of 17.6 and is surely one line, a sum of 180
    // has 23.6 and is surely two, and a sum of 150 could be either and is shaped.
    const float margin = 2 + sum * 0.12f;
    if (sum + margin <= float(width)) return 1;
    if (sum - margin > float(width)) return 2;
    return shaped();
}

// The artwork is square, so the card's width is also the artwork's height.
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
    // Rounds up, so a part-filled last row counts: 9 cards at 4 a row give (9 + 3) / 4 = 3.
    return (count + perRow - 1) / perRow;
}

int ResourceCardLayout::contentHeight(int count, int width) const { return contentHeight(count, width, cardHeight()); }

int ResourceCardLayout::contentHeight(int count, int width, int cardHeight) const {
    const int rowCount = rows(count, width);
    // Gaps stand between rows only: 3 rows of 260 with a gap of 16 take 780 + 32 = 812.
    return rowCount == 0 ? 0 : rowCount * cardHeight + (rowCount - 1) * gap_;
}

QRect ResourceCardLayout::cardRect(int index, int width) const { return cardRect(index, width, cardHeight()); }

// Fills row by row with the same column count as rows(), so both must be given the same width. At
// 4 a row, index 5 is row 1, column 1, and starts at x = 172 by default.
QRect ResourceCardLayout::cardRect(int index, int width, int cardHeight) const {
    const int perRow = columns(width);
    const int row = index / perRow;
    const int column = index % perRow;
    return {column * (cardWidth_ + gap_), row * (cardHeight + gap_), cardWidth_, cardHeight};
}

}  // namespace lorvane
