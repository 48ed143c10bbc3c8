// Wherever the keyboard's focus goes (Tab, the arrows, a focus the program sets), the scroll
// areas around the focused control bring it, its focus ring included, whole into their view; a
// control that keeps a current row or card brings that item, not its whole rectangle. A focus the
// pointer gave, or one a window, menu or dialog gives back, moves nothing.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace lorvane {

class FocusInView final : public QObject {
    Q_OBJECT
public:
    // Follows the focus in every window of the application while `owner` lives.
    explicit FocusInView(QObject* owner);
    ~FocusInView() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followed(QWidget* now);
    // Scrolls the areas around `control` until it (or its current item) shows whole, as much of it
    // as a view holds.
    static void show(QWidget& control);

    QPointer<QWidget> pending_;
};

}  // namespace lorvane
