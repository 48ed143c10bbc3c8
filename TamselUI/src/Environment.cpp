// The environment's host object and its lookup through the parent chain.
#include "TamselUI/Environment.h"

#include "TamselUI/SystemColor.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tamsel {

// A window colour with a lightness under 128, half of Qt's 0 to 255 range, counts as dark. Before
// the application object exists the answer is light.
ColorScheme desktopColorScheme() {
    if (qGuiApp == nullptr) return ColorScheme::light;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

EnvironmentHost::EnvironmentHost(QWidget* root) : QObject(root) {}

EnvironmentHost* EnvironmentHost::on(const QWidget* widget) {
    // Direct children only: a deeper search would find the host of some widget further down and
    // take its values for this one's.
    return widget->findChild<EnvironmentHost*>(QString(), Qt::FindDirectChildrenOnly);
}

void EnvironmentHost::install(QWidget* root, Environment values) { place(root, std::move(values), true); }

void EnvironmentHost::place(QWidget* root, Environment values, bool restyle) {
    EnvironmentHost* host = on(root);
    if (host == nullptr) {
        host = new EnvironmentHost(root);
    }
    host->values_ = std::move(values);
    // Only a window gets a palette of its own here; a view inside one just has its values stored.
    // The values are in place before the broadcast, so widgets that look them up while being told
    // find the new ones.
    if (restyle && root->isWindow()) applyScheme(root, host->values_.colorScheme);
    broadcast(root);
}

void EnvironmentHost::change(QWidget* root, const std::function<void(Environment&)>& edit) {
    // The edit starts from the values in force here, which may come from an ancestor. The result
    // is stored on root itself, so from then on a change made on that ancestor no longer reaches
    // root or what lies below it.
    Environment values = of(root);
    edit(values);
    install(root, std::move(values));
}

void EnvironmentHost::changeKeepingPalette(QWidget* root, const std::function<void(Environment&)>& edit) {
    Environment values = of(root);
    edit(values);
    place(root, std::move(values), false);
}

// The nearest host up the parent chain wins. The walk does not stop at a window's edge, so a
// dialog without a host takes the values of its parent widget; with no host at all the defaults
// are returned.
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
    // findChildren() leaves out root itself, so it is added, and in front, to be told before its
    // descendants.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (auto* kit = qobject_cast<KitWidget*>(widget)) {
            kit->environmentChanged();
        }
        widget->update();
    }
}

void EnvironmentHost::applyScheme(QWidget* root, ColorScheme scheme) {
    // The desktop's palette already suits its own scheme; only another scheme needs its own
    // backdrop and text colours, and a window returning to the desktop's scheme gives them up.
    static constexpr const char* applied = "tamselSchemePalette";
    if (scheme == desktopColorScheme()) {
        // The property marks a palette set by this method, so a palette the window was given by
        // other code is not cleared.
        if (root->property(applied).toBool()) {
            root->setProperty(applied, false);
            root->setPalette(QPalette());
            root->setAutoFillBackground(false);
        }
        return;
    }
    root->setProperty(applied, true);
    QPalette palette = root->palette();
    const QColor background = systemColor(SystemColor::windowBackground, scheme);
    QColor text = systemColor(SystemColor::label, scheme);
    // The label colour may be translucent; as a palette's text colour it is made opaque, while the
    // placeholder colour below keeps its own alpha.
    text.setAlpha(255);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    palette.setColor(QPalette::PlaceholderText, systemColor(SystemColor::secondaryLabel, scheme));
    root->setPalette(palette);
    root->setAutoFillBackground(true);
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
    // Values are looked up through the parents, so a new parent can mean new values without any
    // broadcast. Showing the widget asks again, which catches a change further up the chain.
    // Overrides of environmentChanged() must therefore bear being called repeatedly with nothing
    // changed.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        environmentChanged();
    }
    return QWidget::event(event);
}

}  // namespace tamsel
