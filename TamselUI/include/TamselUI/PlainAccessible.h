// PlainAccessible: the application's own faces of the plain widgets it shows (buttons of each kind,
// labels, line edits, sliders and scroll bars, progress bars, windows, dialogs, alerts and the
// containers between them), one face an object, made by one factory, all placed in the screen's
// pixels (WidgetAccessible). ButtonAccessible is the button face the kit's and the window's own
// button faces build on.
#pragma once

#include "TamselUI/WidgetAccessible.h"

class QAbstractButton;
class QObject;
class QString;

namespace tamsel {

// A button read with its kind (push button, check box, radio button, menu button), its shown text
// as its name where it has none, its checked, pressed and default states; its press and toggle are
// a click, the road the pointer and the keys take, so that its owner hears of it.
class ButtonAccessible : public WidgetAccessible {
public:
    explicit ButtonAccessible(QAbstractButton* button, QAccessible::Role role = QAccessible::Button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

protected:
    QAbstractButton* button() const;
};

class PlainAccessible final {
public:
    // Lets Qt find these faces; install it before the application's other factories, which Qt asks
    // first. Installing again changes nothing.
    static void install();

private:
    static QAccessibleInterface* make(const QString& className, QObject* object);
};

}  // namespace tamsel
