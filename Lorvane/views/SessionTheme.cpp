// Session theme installation and lookup.
#include "Lorvane/views/SessionTheme.h"

#include "TamselUI/Environment.h"

#include <QPalette>

namespace lorvane {

// Keeps the accent palette in an object that is a direct child of the themed widget, so lookup is
// a walk up the parents in which the nearest theme wins. Widgets added below later find it by the
// same walk.
SessionTheme::SessionTheme(QWidget* root) : QObject(root) {}

void SessionTheme::apply(QWidget* root, AppBackground background) {
    // Direct children only: a theme on a nested widget belongs to that subtree and must not be
    // replaced from here. Reusing the one found keeps a single theme per root.
    auto* theme = root->findChild<SessionTheme*>(QString(), Qt::FindDirectChildrenOnly);
    if (theme == nullptr) {
        theme = new SessionTheme(root);
    }
    theme->palette_ = SessionAccentPalette{background};
    const QColor accent = theme->palette_.color();
    QPalette palette = root->palette();
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::Link, accent);
    root->setPalette(palette);
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (auto* kit = qobject_cast<tamsel::KitWidget*>(widget)) {
            kit->environmentChanged();
        }
        widget->update();
    }
}

SessionAccentPalette SessionTheme::paletteOf(const QWidget* widget) {
    for (const QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        if (const auto* theme =
                current->findChild<SessionTheme*>(QString(), Qt::FindDirectChildrenOnly)) {
            return theme->palette_;
        }
    }
    return {};
}

}  // namespace lorvane
