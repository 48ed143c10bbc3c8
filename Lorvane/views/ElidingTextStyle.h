// The program's text of labels and buttons: a one-line text wider than the place it is drawn in
// ends in an ellipsis instead of a letter cut in half, whichever label shows it.
#pragma once

#include <QProxyStyle>

namespace lorvane {

// Labels and buttons draw their text through their style, so this is the one place a larger type
// size, a long title or a narrow window meets every text at once: the label keeps its whole text
// for readers and tool tips, and only what is drawn is shortened. Text that wraps is left to wrap.
class ElidingTextStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // What a text drawn with `flags` shows in `width` points: the whole text when it fits, wraps
    // or holds more than one line; else as much as fits, ending in an ellipsis.
    static QString shownText(const QString& text, int flags, const QFontMetrics& metrics, int width);

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

}  // namespace lorvane
