// The accessible face of a widget that is pressed as a button without being a QAbstractButton (a
// painted card): a screen reader reads it as a button with its name and description, and can press it.
#pragma once

#include <QAccessibleWidget>

namespace lorvane {

// What such a widget does when pressed, by pointer, key or screen reader alike.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual void press() = 0;
};

class PressableAccessible final : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, Pressable& pressable);

    // The interface Qt makes for every widget that implements Pressable.
    static QAccessibleInterface* make(const QString& className, QObject* object);

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    Pressable& pressable_;
};

}  // namespace lorvane
