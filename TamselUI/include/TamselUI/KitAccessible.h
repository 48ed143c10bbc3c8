// How screen readers read the kit's own widgets where Qt's reading is wrong for them: a stored
// toggle's toggle action clicks it (Qt's flips the check state and sends no click, so the owner
// would never hear of it), and a kit window reads as a window rather than a filler.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace tamsel {

class KitAccessible final {
public:
    // Lets Qt find these faces; installing again changes nothing.
    static void install();

private:
    static QAccessibleInterface* make(const QString& className, QObject* object);
};

}  // namespace tamsel
