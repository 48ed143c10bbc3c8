// Text whose digits each take the width of the widest digit, so counters and times do not jitter
// as they change. Qt 6.4 cannot switch a font's tabular-figures feature, so the cells are laid
// out by hand.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>

namespace tamsel {

struct TabularDigits {
    static int digitCell(const QFont& font);
    static int width(const QFont& font, const QString& text);
    // Draws left-aligned, vertically centred in `rect`.
    static void draw(QPainter& painter, const QRect& rect, const QString& text);
};

class TabularLabel final : public QWidget {
    Q_OBJECT
public:
    TabularLabel(QString text, QFont font, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
};

}  // namespace tamsel
