// Text that wraps onto at most a given number of lines and ends the last one with an ellipsis
// when it does not fit (the kit's "limited to N lines").
#pragma once

#include <QColor>
#include <QWidget>

namespace tamsel {

class ClampedText final : public QWidget {
    Q_OBJECT
public:
    ClampedText(QString text, QFont font, int maxLines, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }

    // The lines drawn at a width, the last one elided when the text is longer.
    QStringList lines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int maxLines_;
    QColor color_;
    // The lines last broken, for the width and font they were broken at: a page's layout asks for
    // the height at one width several times per change, and the paint asks once more.
    mutable int linesWidth_ = -1;
    mutable QFont linesFont_;
    mutable QStringList lines_;
};

}  // namespace tamsel
