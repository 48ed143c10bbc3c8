// A quiet icon button: a symbol centred in a fixed icon area over the quiet hover and press
// fill, in a colour its owner chooses (the accent while active). Named by its accessible text.
// With larger text the symbol grows as much as the text and the area by as much as the symbol.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include "TamselUI/StoredToggle.h"

namespace lorvane {

// Checkable, it shows the value its owner keeps (setChecked): a click, a key or a screen reader's
// toggle asks the owner and changes nothing by itself.
class IconButton final : public QAbstractButton, public tamsel::StoredToggle {
    Q_OBJECT

public:
    IconButton(const QString& symbol, const QSizeF& area, double symbolSize, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    const QString& symbol() const { return symbol_; }
    const QColor& color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void nextCheckState() override {}
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double shownScale() const;
    double shownSymbolSize() const;

    QString symbol_;
    QSizeF area_;
    double symbolSize_;
    QColor color_{0xB8BDC7};
    bool hovered_ = false;
};

}  // namespace lorvane
