// The ground of the application's widget faces: places in the screen's pixels, popups as children.
#include "TamselUI/WidgetAccessible.h"

#include "TamselUI/ScreenPixels.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace tamsel {

namespace {

// Set on a widget once its destruction began: Qt's cache let its faces go as it told of it, and a
// face made after (for the widget as its children go) would stay in the cache, naming an object
// long gone.
constexpr const char* goneProperty = "tamselAccessibleGone";

}  // namespace

WidgetAccessible::WidgetAccessible(QWidget* widget, QAccessible::Role role, const QString& name)
    : QAccessibleWidget(widget, role, name) {
    if (widget != nullptr) {
        QObject::connect(widget, &QObject::destroyed, widget,
                         [](QObject* gone) { gone->setProperty(goneProperty, true); });
    }
}

bool WidgetAccessible::going(const QObject& object) { return object.property(goneProperty).toBool(); }

QString WidgetAccessible::withoutMnemonic(QString text) {
    // "&&" is a drawn ampersand; a lone "&" marks the letter underlined.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1)) {
        text.remove(at, 1);
    }
    return text;
}

QRect WidgetAccessible::pointsRect() const {
    const QWidget* shown = widget();
    if (shown == nullptr || !shown->isVisible()) return {};
    return {shown->mapToGlobal(QPoint(0, 0)), shown->size()};
}

QRect WidgetAccessible::rect() const { return inPixels(pointsRect()); }

QRect WidgetAccessible::inPixels(const QRect& points) const {
    const QWidget* shown = widget();
    return ScreenPixels::of(points, shown != nullptr ? shown->screen() : nullptr);
}

QPoint WidgetAccessible::inPoints(QPoint pixels) const {
    const QWidget* shown = widget();
    return ScreenPixels::toPoints(pixels, shown != nullptr ? shown->screen() : nullptr);
}

QAccessibleInterface* WidgetAccessible::childAt(int x, int y) const {
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* candidate = child(i);
        if (candidate != nullptr && candidate->isValid() && candidate->rect().contains(x, y)) return candidate;
    }
    return nullptr;
}

QWidgetList WidgetAccessible::popups() const {
    QWidgetList shown;
    const QWidget* window = widget();
    if (window == nullptr || !window->isWindow()) return shown;
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (popup->windowType() == Qt::Popup && popup->isVisible() && popup->parentWidget() != nullptr &&
            popup->parentWidget()->window() == window) {
            shown.append(popup);
        }
    }
    return shown;
}

QAccessibleInterface* WidgetAccessible::parent() const {
    const QWidget* shown = widget();
    if (shown != nullptr && shown->windowType() == Qt::Popup && shown->parentWidget() != nullptr) {
        return QAccessible::queryAccessibleInterface(shown->parentWidget()->window());
    }
    return QAccessibleWidget::parent();
}

QAccessibleInterface* WidgetAccessible::child(int index) const {
    if (index < 0) return nullptr;
    const int own = QAccessibleWidget::childCount();
    if (index < own) return QAccessibleWidget::child(index);
    const QWidgetList shown = popups();
    return index - own < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index - own)) : nullptr;
}

int WidgetAccessible::childCount() const { return QAccessibleWidget::childCount() + int(popups().size()); }

int WidgetAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int own = QAccessibleWidget::indexOfChild(child);
    if (own >= 0 || child == nullptr) return own;
    const int popup = int(popups().indexOf(qobject_cast<QWidget*>(child->object())));
    return popup >= 0 ? QAccessibleWidget::childCount() + popup : -1;
}

}  // namespace tamsel
