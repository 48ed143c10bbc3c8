// One tab of the sidebar's strip: a symbol in a 32-point square over the navigation capsule, drawn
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

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString symbol_;
    bool selected_ = false;
    bool hovered_ = false;
};

}  // namespace lorvane
