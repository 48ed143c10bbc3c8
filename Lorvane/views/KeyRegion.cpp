// A region and an identity are properties of the widgets themselves: a page that is deleted takes
// its marks with it, and nothing outside the widgets keeps a list.
#include "Lorvane/views/KeyRegion.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWidget>

namespace lorvane::KeyRegion {

namespace {

constexpr const char* regionProperty = "lorvaneKeyRegion";
constexpr const char* identityProperty = "lorvaneKeyIdentity";
// Read as the view goes, while its properties are still there.
constexpr const char* currentProperty = "lorvaneKeyCurrent";

}  // namespace

void mark(QWidget& region) { region.setProperty(regionProperty, true); }

bool isRegion(const QWidget& widget) { return widget.isWindow() || widget.property(regionProperty).toBool(); }

QWidget* of(QWidget& widget) {
    QWidget* each = &widget;
    while (!isRegion(*each)) each = each->parentWidget();
    return each;
}

void identify(QWidget& control, const QString& identity) { control.setProperty(identityProperty, identity); }

QString identityOf(const QWidget& control) {
    const QVariant given = control.property(identityProperty);
    if (given.isValid()) return given.toString();
    QString name = control.accessibleName();
    if (name.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) name = button->text();
    }
    if (name.isEmpty()) return {};
    return QString::fromLatin1(control.metaObject()->className()) + QLatin1Char('/') + name;
}

void identifyCurrent(QWidget& view, const QString& identity) { view.setProperty(currentProperty, identity); }

QString currentOf(const QWidget& view) { return view.property(currentProperty).toString(); }

void handTo(QWidget& region, QWidget* preferred) {
    HandOver event(preferred);
    QCoreApplication::sendEvent(&region, &event);
}

}  // namespace lorvane::KeyRegion
