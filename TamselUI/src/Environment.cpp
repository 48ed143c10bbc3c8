// The environment's host object and its lookup through the parent chain.
#include "TamselUI/Environment.h"

#include <QDesktopServices>
#include <QEvent>

namespace tamsel {

EnvironmentHost::EnvironmentHost(QWidget* root) : QObject(root) {}

EnvironmentHost* EnvironmentHost::on(const QWidget* widget) {
    return widget->findChild<EnvironmentHost*>(QString(), Qt::FindDirectChildrenOnly);
}

void EnvironmentHost::install(QWidget* root, Environment values) {
    EnvironmentHost* host = on(root);
    if (host == nullptr) {
        host = new EnvironmentHost(root);
    }
    host->values_ = std::move(values);
    broadcast(root);
}

void EnvironmentHost::change(QWidget* root, const std::function<void(Environment&)>& edit) {
    Environment values = of(root);
    edit(values);
    install(root, std::move(values));
}

Environment EnvironmentHost::of(const QWidget* widget) {
    for (const QWidget* current = widget; current != nullptr; current = current->parentWidget()) {
        if (const EnvironmentHost* host = on(current)) {
            return host->values_;
        }
    }
    return {};
}

void EnvironmentHost::broadcast(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (auto* kit = qobject_cast<KitWidget*>(widget)) {
            kit->environmentChanged();
        }
        widget->update();
    }
}

void openURL(const Environment& environment, const QUrl& url) {
    if (environment.openURL) {
        environment.openURL(url);
    } else {
        QDesktopServices::openUrl(url);  // a link the system cannot open is silently dropped
    }
}

KitWidget::KitWidget(QWidget* parent) : QWidget(parent) {}

bool KitWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        environmentChanged();
    }
    return QWidget::event(event);
}

}  // namespace tamsel
