// A wrapping label that asks for the width of its text on one line, so it wraps only where the
// space it is given runs out, and that lays its text out once per width it is measured at.
#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>

namespace lorvane {

// A plain word-wrapped label hints a squat block about a quarter of eighty characters wide; a
// layout that places it by that hint (beside a spacer, or by an alignment) wraps a short title
// with hundreds of points free.
class FlowingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FlowingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // QLabel breaks the whole text into lines on every call, and a page's layouts ask for the same
    // width many times while it opens: the heights are kept for what they were measured over.
    int heightForWidth(int width) const override;

private:
    // Everything a wrapped plain text's height depends on but the width.
    struct Wording {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wraps = false;
        bool operator==(const Wording&) const = default;
    };
    Wording wording() const;

    mutable Wording measuredWording_{};
    // The last widths asked for and their heights.
    mutable std::array<std::pair<int, int>, 4> heights_{};
    mutable std::size_t nextHeight_ = 0;
};

}  // namespace lorvane
