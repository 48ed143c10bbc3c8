// A checkable button that shows a value kept elsewhere (a setting, a song's like): a click, a key
// and a screen reader's toggle all ask its owner through clicked(), and what it shows changes only
// when the owner sets the value it keeps, so a refused or pending change never shows as made.
#pragma once

#include <QAccessible>

namespace tamsel {

// Implemented beside QAbstractButton by such a button, whose nextCheckState() does nothing: the
// owner answers clicked() with setChecked() from the value it keeps. KitAccessible gives every one
// the accessible face that acts as a click.
class StoredToggle {
public:
    virtual ~StoredToggle() = default;

    // What a screen reader calls it while it is checkable.
    virtual QAccessible::Role storedToggleRole() const { return QAccessible::CheckBox; }
};

}  // namespace tamsel
