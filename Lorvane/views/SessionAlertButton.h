// SessionAlertButton: a button of the window's alerts drawn in the sheets' action style (a capsule
// on the dark ground, the bright title, the destructive red for a destructive choice), while it
// stays the push button an alert needs for its default and its Return.
#pragma once

#include <QPushButton>

namespace lorvane {

class SessionAlertButton final : public QPushButton {
    Q_OBJECT
public:
    SessionAlertButton(const QString& title, bool destructive, QWidget* parent = nullptr);

    bool isDestructive() const { return destructive_; }
    QColor fill() const;
    QColor foreground() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool destructive_;
};

}  // namespace lorvane
