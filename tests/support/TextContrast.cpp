// Text colour composited over the dominant colour of the label's area, then the contrast ratio.
#include "support/TextContrast.h"

#include "support/WidgetRender.h"

#include "TamselUI/TamselBrand.h"

#include <QLabel>

#include <algorithm>
#include <map>
#include <sstream>

namespace lorvane::test {
namespace {

// Finds labels whose text is hard to read in a rendered image. For each visible label with text,
// its rectangle is mapped into image pixels, the background is sampled from the image, and the
// palette's text colour is blended over it before the contrast is measured. The background must be
// opaque for the blend: black at alpha 0.7 over white gives 0.3 in each channel.
QColor over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The most common colour along the rectangle's edges, where the glyphs rarely reach: large bold
// text can cover more of its rectangle than the background does.
QColor dominantColor(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect bounded = area.intersected(image.rect());
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            const bool edge = y == bounded.top() || y == bounded.bottom() || x == bounded.left() || x == bounded.right();
            // Forcing alpha to 255 counts pixels that differ only in alpha as one colour.
            if (edge) ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    // A rectangle wholly outside the image gives an invalid colour, which makes the caller skip
    // the label.
    if (counts.empty()) return {};
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

}  // namespace

// The order of the colours does not matter; luminances 1 and 0 give 1.05 / 0.05 = 21.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = tamsel::relativeLuminance(a);
    const double lb = tamsel::relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<LowContrast> lowContrastLabels(const QWidget& root, const QImage& image, double scale, double minimum) {
    std::vector<LowContrast> findings;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text().trimmed().isEmpty() || !label->isVisibleTo(&root) || label->width() <= 0) continue;
        const QRect area = geometryIn(*label, root);
        // The image is measured in device pixels: at scale 2, a 30 by 8 label at (10, 20) is
        // sampled at (20, 40), 60 by 16.
        const QRect scaled(QPoint(int(area.left() * scale), int(area.top() * scale)), area.size() * scale);
        const QColor background = dominantColor(image, scaled);
        if (!background.isValid()) continue;
        const QPalette::ColorGroup group = label->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor foreground = over(label->palette().color(group, label->foregroundRole()), background);
        const double ratio = contrastRatio(foreground, background);
        // A ratio exactly at the minimum passes.
        if (ratio < minimum) findings.push_back({label->text(), foreground, background, ratio});
    }
    return findings;
}

// No findings give an empty string.
std::string describe(const std::vector<LowContrast>& findings) {
    std::ostringstream out;
    for (const LowContrast& finding : findings) {
        out << '"' << finding.text.left(40).toStdString() << "\" " << finding.foreground.name().toStdString() << " on "
            << finding.background.name().toStdString() << ": " << finding.ratio << "\n";
    }
    return out.str();
}

}  // namespace lorvane::test
