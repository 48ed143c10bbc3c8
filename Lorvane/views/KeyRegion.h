// How a page, sheet or list takes part in the window's one owner of the keys (`KeyKeeper`): it
// names its region and its items' identities, and asks for the keys to be handed into it.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QString>

class QWidget;

namespace lorvane {

namespace KeyRegion {

// `region` bounds where the keys may go when the control holding them inside it hides, is
// deleted or rebuilt: they wait on `region` itself, never on a control outside it, and come back
// to the same item, else the nearest control in it, else its first control once it has one.
// Every window is a region of its own.
void mark(QWidget& region);
bool isRegion(const QWidget& widget);
// The nearest region holding `widget` (itself included), its window if none.
QWidget* of(QWidget& widget);

// What identifies `control` across a rebuild (the item it stands for, not the widget): the same
// identity in the same region takes the keys back. A control given none is known by its kind
// and its accessible name or text.
void identify(QWidget& control, const QString& identity);
QString identityOf(const QWidget& control);

// A view that paints its own rows or cards (`PaintedItems`) names the item current in it each
// time that item moves, so the keys come back to that item in the same view or in one rebuilt in
// its place; empty while none is current.
void identifyCurrent(QWidget& view, const QString& identity);
QString currentOf(const QWidget& view);

// Hands the keys into `region`: to `preferred` as soon as it shows and is enabled, meanwhile (and
// if it never does) to the region's first control once it has one. The keys wait on the region
// until then. A key or click that moves them elsewhere first ends the hand-over.
void handTo(QWidget& region, QWidget* preferred = nullptr);

// The event `handTo` sends to the region; the window's keeper takes it.
class HandOver final : public QEvent {
public:
    static constexpr QEvent::Type type = static_cast<QEvent::Type>(QEvent::User + 0x4b);
    explicit HandOver(QWidget* preferred) : QEvent(type), preferred(preferred) {}
    QPointer<QWidget> preferred;
};

}  // namespace KeyRegion

}  // namespace lorvane
