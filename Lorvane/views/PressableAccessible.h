// The accessible face of a widget that is pressed as a button without being a QAbstractButton (a
// painted card, a text link): a screen reader reads it with its role, name and description, and can
// press it.
#pragma once

#include "TamselUI/WidgetAccessible.h"

namespace lorvane {

// What such a widget does when pressed, by pointer, key or screen reader alike.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual void press() = 0;
    // What a screen reader calls it: a button unless it is something else pressed the same way.
    virtual QAccessible::Role pressableRole() const { return QAccessible::Button; }
    // Whether it can be pressed now: one that cannot offers a reader no press.
    virtual bool canPress() const { return true; }
};

class PressableAccessible final : public tamsel::WidgetAccessible {
public:
    PressableAccessible(QWidget* widget, Pressable& pressable);

    // The interface Qt makes for every widget that implements Pressable.
    static QAccessibleInterface* make(const QString& className, QObject* object);

    // Read each time: a widget may be pressable only some of the time.
    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Pressable& pressable_;
};

}  // namespace lorvane
