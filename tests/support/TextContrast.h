// The readability rule of the interface: each label's text colour against the background actually
// painted behind it (the most common colour of its rectangle in a rendering) keeps a contrast
// ratio of at least 4.5:1, by the kit's luminance rule.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <vector>

namespace lorvane::test {

struct LowContrast {
    QString text;
    QColor foreground;
    QColor background;
    double ratio = 0;
};

double contrastRatio(const QColor& a, const QColor& b);

// The visible labels of `root` in `image` (rendered from `root` at `scale`) that read below
// `minimum`.
std::vector<LowContrast> lowContrastLabels(const QWidget& root, const QImage& image, double scale, double minimum = 4.5);

// A readable list of findings, for a test's failure message.
std::string describe(const std::vector<LowContrast>& findings);

}  // namespace lorvane::test
