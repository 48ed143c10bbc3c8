// Accessibility alert announcements.
#include "Lorvane/views/Announcer.h"

#include <QAccessible>

namespace lorvane {

// Announces by renaming the source widget before raising the alert, so the new text is already
// there when the alert is handled; a destroyed source is skipped.
AccessibleAnnouncer::AccessibleAnnouncer(QWidget* source) : source_(source) {}

void AccessibleAnnouncer::announce(const QString& text) {
    if (source_ == nullptr) {
        return;
    }
    source_->setAccessibleName(text);
    QAccessibleEvent event(source_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

}  // namespace lorvane
