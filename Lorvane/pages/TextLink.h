// A link drawn as plain text: the name reads exactly as written (an "&" is no accelerator and no
// markup is read), underlined under the pointer, with the pointing hand while enabled; Return or
// Space follows a focused link as a click does, and a screen reader reads and follows it as a link.
#pragma once

#include <QLabel>

#include "Lorvane/views/PressableAccessible.h"

namespace lorvane {

class TextLink final : public QLabel, public Pressable {
    Q_OBJECT
public:
    explicit TextLink(const QString& text, QWidget* parent = nullptr);

    void press() override;
    QAccessible::Role pressableRole() const override { return QAccessible::Link; }

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUnderlined(bool underlined);
};

}  // namespace lorvane
