// The accessible face of the window's own buttons (SessionButton): the kit's button face with what the
// button draws besides, a chosen chip, tab or section read as selected.
#pragma once

#include "TamselUI/PlainAccessible.h"

namespace lorvane {

class SessionButton;

class SessionButtonAccessible final : public tamsel::ButtonAccessible {
public:
    explicit SessionButtonAccessible(SessionButton* button);

    // The interface Qt makes for every SessionButton.
    static QAccessibleInterface* make(const QString& className, QObject* object);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    SessionButton* sessionButton() const;
};

}  // namespace lorvane
