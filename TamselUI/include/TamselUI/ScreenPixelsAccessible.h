// ScreenPixelsAccessible: every widget's accessible face as Qt or the application makes it, with
// its place in the screen's pixels. Qt's bridge to Linux screen readers passes on a face's place as
// the face gives it, in the window's own units, which on a scaled screen are not the screen's
// pixels: a magnifier or a reader's click would land beside the object. This face stands in front
// of the one made for the object and gives its place, and the object under a point, in pixels.
// Qt leaves a window's popups (its menus, its popovers) out of the tree a reader walks: a window's
// face here has its open popups as children after its own, and a popup's face the window as its
// parent (menus and their items have faces of their own: MenuAccessible).
#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QWidgetList>

namespace tamsel {

class ScreenPixelsAccessible final : public QAccessibleInterface {
public:
    ~ScreenPixelsAccessible() override;

    // Installed after every other factory, so that Qt asks it first; installing again changes
    // nothing.
    static void install();
    // The face behind `face`, where it is one of these; else `face` itself.
    static QAccessibleInterface* behind(QAccessibleInterface* face);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override;
    // The last child whose place holds the point: the children give theirs in pixels too.
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    void virtual_hook(int id, void* data) override;

private:
    explicit ScreenPixelsAccessible(QAccessibleInterface* face);
    // The face behind while Qt keeps it; none once it went.
    QAccessibleInterface* face() const;
    // The window's popups that show now, when this is a window's face.
    QWidgetList popups() const;
    static QAccessibleInterface* make(const QString& className, QObject* object);

    QAccessibleInterface* face_;
    QAccessible::Id faceId_;
    QPointer<QObject> object_;
};

}  // namespace tamsel
