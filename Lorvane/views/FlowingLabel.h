// A wrapping label that asks for the width of its text on one line, so it wraps only where the
// space it is given runs out.
#pragma once

#include <QLabel>

namespace lorvane {

// A plain word-wrapped label hints a squat block about a quarter of eighty characters wide; a
// layout that places it by that hint (beside a spacer, or by an alignment) wraps a short title
// with hundreds of points free.
class FlowingLabel : public QLabel {
    Q_OBJECT
public:
    explicit FlowingLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

}  // namespace lorvane
