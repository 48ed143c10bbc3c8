// The surface under a collection row (songs, picker rows, playlist tracks): a rounded fill for
// selection and hover that shows only while the row is enabled, and the ring of the row that holds
// the keyboard. Rows are laid out inside it.
#pragma once

#include "Lorvane/views/SessionStyles.h"

#include <QWidget>

namespace lorvane {

class SessionRowSurface final : public QWidget {
    Q_OBJECT
public:
    SessionRowSurface(bool selected, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isHovered() const { return hovered_; }
    QColor fill() const;

    // For item delegates: the same fill painted into a row's rectangle.
    static void paint(QPainter& painter, const QRectF& rect, const ControlState& state);
    // The ring, in `accent`, round the row that holds the keyboard: every painted list marks its
    // keyboard's row with it, so the keys are found the same way in each.
    static void paintFocus(QPainter& painter, const QRectF& rect, const QColor& accent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool selected_;
    bool hovered_ = false;
};

}  // namespace lorvane
