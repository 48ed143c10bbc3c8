// The accessible face of the window's own buttons (SessionButton): Qt's button face with what the
// button draws besides, a chosen chip, tab or section read as selected.
#pragma once

#include <QAccessibleWidget>

namespace lorvane {

class SessionButton;

class SessionButtonAccessible final : public QAccessibleWidget {
public:
    explicit SessionButtonAccessible(SessionButton* button);

    // The interface Qt makes for every SessionButton.
    static QAccessibleInterface* make(const QString& className, QObject* object);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    SessionButton* button() const;
};

}  // namespace lorvane
