// A plain line edit whose placeholder, shown while it is empty and without focus, is drawn from the
// window's shaped lines instead of being measured and shaped on every paint.
#pragma once

#include <QLineEdit>

#include "Lorvane/views/ShapedPlaceholder.h"

namespace lorvane {

class ShapedLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShapedPlaceholder placeholder_{};
};

}  // namespace lorvane
