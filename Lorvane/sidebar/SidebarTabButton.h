// One tab of the sidebar's strip: a symbol in a square (32 points at the default text size) over the navigation capsule, drawn
// in the accent colour while its list is the chosen one and in the quiet grey otherwise.
#pragma once

#include <QAbstractButton>

namespace lorvane {

class SidebarTabButton final : public QAbstractButton {
    Q_OBJECT

public:
    SidebarTabButton(QString symbol, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QColor symbolColor() const;
    // The side of the square: 32 points at the default text size, larger with the text.
    void setSide(int side);

    QSize sizeHint() const override { return size(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    bool selected_ = false;
    bool hovered_ = false;
};

}  // namespace lorvane
