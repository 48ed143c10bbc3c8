// The window's text field: body text in bright colour on a faint capsule, 32 points high, with an
// outline that turns to the accent, 2 points wide, while the field has focus.
#pragma once

#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/ShapedPlaceholder.h"

#include <QLineEdit>

namespace lorvane {

class SessionField final : public QLineEdit {
    Q_OBJECT
public:
    explicit SessionField(int contentInset, QWidget* parent = nullptr);

    SessionBorder outline() const;
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Up and Down take the caret to the line's start and end, Shift choosing the text on the way,
    // rather than passing to the page behind the field, which would scroll the field out of view
    // under the keyboard's user.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hovered_ = false;
    ShapedPlaceholder placeholder_{};
};

}  // namespace lorvane
