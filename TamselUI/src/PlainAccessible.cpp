// The application's faces of plain widgets, and the one factory that makes them.
#include "TamselUI/PlainAccessible.h"

#include "TamselUI/LineEditAccessible.h"
#include "TamselUI/MenuAccessible.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>

#include <cstring>

namespace tamsel {

namespace {

// Gives plain Qt widgets their accessible role, name, state, value and actions. install registers
// make with Qt; make finds the nearest Qt class of the object and chooses an interface by cast,
// ending with a general one whose role comes from containerRole. The interfaces hold no copies of
// values but ask the widget at each call, so changes show at the next query. What they do not
// handle themselves goes to WidgetAccessible.
QMenu* menuOf(const QAbstractButton* button) {
    if (const auto* push = qobject_cast<const QPushButton*>(button)) return push->menu();
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) return tool->menu();
    return nullptr;
}

// A label reads its text as its name, a picture as a graphic.
class LabelAccessible final : public WidgetAccessible {
public:
    explicit LabelAccessible(QLabel* label) : WidgetAccessible(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        // Asked afresh each time, so a label that is given a picture later becomes a graphic.
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QString text(QAccessible::Text kind) const override {
        // A name set on the widget wins over the shown text.
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty()) return WidgetAccessible::text(kind);
        QString shown = label()->text();
        // Markup must not be read aloud: "<b>On</b>" becomes "On". Under AutoText the same Qt
        // guess decides as in the label itself, so text that merely could hold tags is left alone.
        if (label()->textFormat() == Qt::RichText ||
            (label()->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        // QLabel treats an ampersand as a shortcut mark only when it has a buddy. Without one,
        // "Save & Quit" shows its ampersand and is read unchanged.
        return label()->buddy() != nullptr ? WidgetAccessible::withoutMnemonic(shown) : shown;
    }
    QAccessible::State state() const override {
        QAccessible::State state = WidgetAccessible::state();
        state.readOnly = true;
        return state;
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// A slider or scroll bar: its value read and set.
class SliderAccessible final : public WidgetAccessible, public QAccessibleValueInterface {
public:
    // A scroll bar is a QAbstractSlider too, so the narrower class has to be tested to tell the
    // two roles apart.
    explicit SliderAccessible(QAbstractSlider* slider)
        : WidgetAccessible(slider, qobject_cast<QScrollBar*>(slider) != nullptr ? QAccessible::ScrollBar
                                                                                  : QAccessible::Slider) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return QString::number(slider()->value());
        return WidgetAccessible::text(kind);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed: the value interface is the second base, at another address than the
        // object's start, and a void pointer carries no type that could correct it later.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return WidgetAccessible::interface_cast(type);
    }
    QVariant currentValue() const override { return slider()->value(); }
    // The slider bounds the number to its range: with 0 to 100, a request for 150 sets 100. A
    // value that does not convert counts as 0 and is bounded likewise.
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider* slider() const { return static_cast<QAbstractSlider*>(widget()); }
};

// A progress bar: its value read, never set.
class ProgressAccessible final : public WidgetAccessible, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(QProgressBar* bar) : WidgetAccessible(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text kind) const override {
        // The raw value, not a percentage: 5 in a range of 0 to 20 reads "5".
        if (kind == QAccessible::Value) return QString::number(bar()->value());
        return WidgetAccessible::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = WidgetAccessible::state();
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return WidgetAccessible::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->value(); }
    // The interface demands a setter. Left empty, it ignores requests, in keeping with the
    // readOnly state above.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    // Some readers count the digits to say from the step: a hundred steps from end to end.
    QVariant minimumStepSize() const override { return (bar()->maximum() - bar()->minimum()) / 100.0; }

private:
    QProgressBar* bar() const { return static_cast<QProgressBar*>(widget()); }
};

// The nearest of the object's classes that Qt made (the application's own live in namespaces):
// the one its face is chosen by, once the application's other factories passed over its own
// classes.
const char* nearestQtClass(const QObject& object) {
    // Climbs from the object's own class towards QObject. A name with a colon belongs to a
    // namespace and is passed over, as is one that does not begin with Q. The result points at the
    // class's static name, so nobody frees it.
    for (const QMetaObject* meta = object.metaObject(); meta != nullptr; meta = meta->superClass()) {
        const char* name = meta->className();
        if (name[0] == 'Q' && std::strchr(name, ':') == nullptr) return name;
    }
    return nullptr;
}

// The role of a widget that is only a container or a window of its kind.
QAccessible::Role containerRole(const QWidget& widget) {
    // Derived kinds come before their bases: a QMessageBox is also a QDialog and would otherwise
    // be given the plain dialog role.
    if (widget.inherits("QMessageBox")) return QAccessible::AlertMessage;
    if (widget.inherits("QDialog")) return QAccessible::Dialog;
    if (widget.inherits("QMainWindow")) return QAccessible::Window;
    if (widget.inherits("QFrame") || widget.inherits("QRubberBand")) return QAccessible::Border;
    return QAccessible::Client;
}

}  // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button, QAccessible::Role role) : WidgetAccessible(button, role) {}

QAbstractButton* ButtonAccessible::button() const { return static_cast<QAbstractButton*>(widget()); }

// A menu decides first, then checkability, and the base answers for the rest. A tool button with a
// delayed popup still has a click of its own, hence the drop-down role; with the other popup modes
// it counts as a menu button.
QAccessible::Role ButtonAccessible::role() const {
    const QAbstractButton* shown = button();
    if (const auto* tool = qobject_cast<const QToolButton*>(shown); tool != nullptr && tool->menu() != nullptr) {
        return tool->popupMode() == QToolButton::DelayedPopup ? QAccessible::ButtonDropDown : QAccessible::ButtonMenu;
    }
    if (qobject_cast<const QPushButton*>(shown) != nullptr && menuOf(shown) != nullptr) return QAccessible::ButtonMenu;
    if (shown->isCheckable()) {
        // Checkable buttons that exclude each other behave as a radio group. Tool buttons are left
        // out of this and stay check boxes.
        return shown->autoExclusive() && qobject_cast<const QToolButton*>(shown) == nullptr ? QAccessible::RadioButton
                                                                                           : QAccessible::CheckBox;
    }
    return WidgetAccessible::role();
}

QString ButtonAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        const QString shown = WidgetAccessible::withoutMnemonic(button()->text());
        // A button with only an icon has no text, so the base gets the chance to name it.
        if (!shown.isEmpty()) return shown;
    }
    return WidgetAccessible::text(kind);
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = WidgetAccessible::state();
    const QAbstractButton* shown = button();
    state.checkable = shown->isCheckable();
    state.checked = shown->isChecked();
    state.pressed = shown->isDown();
    if (const auto* push = qobject_cast<const QPushButton*>(shown)) state.defaultButton = push->isDefault();
    // Covers push and tool buttons; for other button classes menuOf gives null, so no popup is
    // announced.
    state.hasPopup = menuOf(shown) != nullptr;
    return state;
}

QStringList ButtonAccessible::actionNames() const {
    // A disabled button adds no actions of its own, and doAction refuses them as well.
    if (!widget()->isEnabled()) return WidgetAccessible::actionNames();
    const QAccessible::Role kind = role();
    if (kind == QAccessible::ButtonMenu) {
        // A button that only opens its menu offers nothing else.
        const auto* tool = qobject_cast<const QToolButton*>(button());
        if (tool != nullptr && tool->popupMode() == QToolButton::InstantPopup) return {showMenuAction()};
        // Reached by push buttons with a menu and by tool buttons that open theirs from a separate
        // part.
        return QStringList{showMenuAction()} + WidgetAccessible::actionNames();
    }
    // A delayed-popup tool button that is not checkable ends up with show menu, press, then the
    // base's actions.
    QStringList names{button()->isCheckable() ? toggleAction() : pressAction()};
    if (kind == QAccessible::ButtonDropDown) names.prepend(showMenuAction());
    return names + WidgetAccessible::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName) {
    // Tested again here, since the button may have been disabled after its actions were listed.
    if (!widget()->isEnabled()) return;
    if (actionName == showMenuAction()) {
        // The two classes share no base with showMenu, so each is tried in turn; either call does
        // nothing when no menu is set.
        if (auto* tool = qobject_cast<QToolButton*>(button())) {
            tool->showMenu();
        } else if (auto* push = qobject_cast<QPushButton*>(button())) {
            push->showMenu();
        }
        return;
    }
    if (actionName == pressAction() || actionName == toggleAction()) {
        // click emits the same signals as a mouse click and flips a checkable button, so press and
        // toggle can share it.
        button()->click();
        return;
    }
    WidgetAccessible::doAction(actionName);
}

QStringList ButtonAccessible::keyBindingsForAction(const QString&) const { return {}; }

// Qt asks the factory installed last first, so one that should be asked before this must be
// installed after it.
void PlainAccessible::install() { QAccessible::installFactory(&PlainAccessible::make); }

QAccessibleInterface* PlainAccessible::make(const QString& className, QObject* object) {
    // Null means no answer from here, and Qt goes on looking elsewhere.
    if (object == nullptr || !object->isWidgetType() || MenuAccessible::facesMenu(object)) return nullptr;
    if (WidgetAccessible::going(*object)) return nullptr;
    // Qt asks with each of the object's classes in turn, the most derived first.
    const char* nearest = nearestQtClass(*object);
    // For a namespaced class derived from QFrame, the question with its own name gets null, which
    // leaves room for a factory that knows it; the later question with "QFrame" is answered.
    if (nearest == nullptr || className != QLatin1String(nearest)) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // These casts also catch subclasses. The label has to be tried before the fallback, because
    // QLabel is a QFrame and would get the border role there. Qt keeps the returned interface and
    // deletes it.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return new ButtonAccessible(button);
    if (auto* label = qobject_cast<QLabel*>(widget)) return new LabelAccessible(label);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return new LineEditAccessible(edit);
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) return new SliderAccessible(slider);
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) return new ProgressAccessible(bar);
    return new WidgetAccessible(widget, containerRole(*widget));
}

}  // namespace tamsel
