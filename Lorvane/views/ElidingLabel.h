// A one-line plain-text label that ends with an ellipsis where its width cuts it, keeping its
// whole text for readers and tool tips.
#pragma once

#include <QLabel>

namespace lorvane {

// It asks a layout for its whole text's width like any label; a row that cannot give it that
// (a larger type size, a long title) gets the ellipsis the program's text style draws for every
// one-line label, instead of a letter cut in half.
class ElidingLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // What is drawn at the label's width: the whole text, or as much as fits with an ellipsis.
    QString shownText() const;
};

}  // namespace lorvane
