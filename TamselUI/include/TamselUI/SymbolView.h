// A symbol as a widget: drawn at the size of a font, tinted, in a frame of a fixed width or as
// wide as the symbol. Hidden from accessibility, as the kit's symbols are decoration.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tamsel {

class SymbolView final : public QWidget {
    Q_OBJECT
public:
    SymbolView(QString name, QFont font, QColor color, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    const QColor& color() const { return color_; }
    void setName(const QString& name);
    void setColor(const QColor& color);
    void setSymbolFont(const QFont& font);
    // A frame width of 0 makes the view as wide as the symbol.
    void setFrameWidth(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int symbolSide() const;

    QString name_;
    QFont font_;
    QColor color_;
    int frameWidth_ = 0;
};

}  // namespace tamsel
