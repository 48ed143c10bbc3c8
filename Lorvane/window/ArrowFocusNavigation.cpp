// The arrow-key filter. The converted key is sent as a Tab to the focused widget, which moves the
// focus along the window's tab chain as a typed Tab does.
#include "Lorvane/window/ArrowFocusNavigation.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "Lorvane/views/PaintedItems.h"

namespace lorvane {

// Watches key presses across the whole application, but acts only on one that arrives at the
// focused widget of its own window, or at the window itself when nothing has the focus. The filter
// gathers the facts through context() and focusKind() and asks ArrowFocusRule for an outcome, then
// lets the key through, swallows it or sends a Tab in its place. While that Tab is being
// delivered, converting_ keeps the filter from handling it again. The window is held by a QPointer
// and may go first; the focused values are held by reference and must outlive this object.
ArrowFocusNavigation::ArrowFocusNavigation(QWidget* window, FocusedValues& focusedValues,
                                           std::function<bool()> isTextInputActive, QObject* parent)
    : QObject(parent), window_(window), focusedValues_(focusedValues), isTextInputActive_(std::move(isTextInputActive)) {
    qApp->installEventFilter(this);
}

ArrowFocusNavigation::~ArrowFocusNavigation() { qApp->removeEventFilter(this); }

// The first match wins, so the order matters: a known text widget is settled before the property
// and the input method attribute are looked at.
ArrowFocusRule::Focus ArrowFocusNavigation::focusKind(const QWidget* focus) {
    using Focus = ArrowFocusRule::Focus;
    if (focus == nullptr) return Focus::none;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
        qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
        (qobject_cast<const QComboBox*>(focus) && static_cast<const QComboBox*>(focus)->isEditable())) {
        return Focus::textInput;
    }
    // The property lets a widget that is no QAbstractItemView keep its arrows. Where it is not
    // set, property() gives an invalid QVariant, which reads as false.
    if (qobject_cast<const QAbstractItemView*>(focus) || focus->property(ownsArrowKeysProperty).toBool()) {
        return Focus::itemView;
    }
    if (qobject_cast<const QAbstractSlider*>(focus)) return Focus::slider;
    // Other text inputs announce themselves to input methods.
    if (focus->testAttribute(Qt::WA_InputMethodEnabled)) return Focus::textInput;
    return Focus::other;
}

ArrowFocusRule::Context ArrowFocusNavigation::context() const {
    // Without a window `top` is null and inActiveWindow stays false, which alone makes the rule
    // pass every key.
    const QWidget* top = window_ != nullptr ? window_->window() : nullptr;
    const std::optional<QVariant> published = focusedValues_.value(QString::fromLatin1(sessionTextInputFocus));
    return ArrowFocusRule::Context{
        .inActiveWindow = top != nullptr && QApplication::activeWindow() == top,
        .applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive,
        .sheetOrModal = QApplication::activeModalWidget() != nullptr,
        .menuOpen = QApplication::activePopupWidget() != nullptr,
        .textInputActive = (isTextInputActive_ && isTextInputActive_()) || (published && published->toBool()),
    };
}

bool ArrowFocusNavigation::eventFilter(QObject* watched, QEvent* event) {
    // sendEvent() below runs the application filters again, so without converting_ the Tab made
    // here would be offered to the playlist row as well.
    if (converting_ || event->type() != QEvent::KeyPress || window_ == nullptr || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // Only the first delivery, to the focused widget of this window.
    if (widget->window() != window_->window() || widget != QApplication::focusWidget()) {
        // With no focus widget Qt gives the key to the window itself. Accepting that case lets an
        // arrow bring the focus into the window.
        if (!(QApplication::focusWidget() == nullptr && widget == window_->window())) return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    PlaylistTabNavigation step;
    // With nothing published `step` stays an empty function, which the rule takes as no playlist
    // row.
    if (const auto value = focusedValues_.value(QString::fromLatin1(playlistTabNavigation))) {
        step = value->value<PlaylistTabNavigation>();
    }
    // The playlist step runs inside this call, so on `consume` the focus has already moved.
    const ArrowFocusRule::Outcome outcome =
        ArrowFocusRule::handle(context(), key->key(), key->modifiers(), focusKind(QApplication::focusWidget()), step);
    switch (outcome) {
        case ArrowFocusRule::Outcome::pass:
            return false;
        case ArrowFocusRule::Outcome::consume:
            return true;
        case ArrowFocusRule::Outcome::tab:
        case ArrowFocusRule::Outcome::backtab: {
            const bool forward = outcome == ArrowFocusRule::Outcome::tab;
            // Qt reports Shift+Tab as Key_Backtab with Shift held, so Left and Up are sent in that
            // form. The repeat flag is carried over from the arrow key.
            QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                          forward ? Qt::NoModifier : Qt::ShiftModifier, forward ? QStringLiteral("\t") : QString(),
                          key->isAutoRepeat());
            // The delivery is synchronous, so the flag covers just this nested event, and the
            // event can live on the stack.
            converting_ = true;
            QCoreApplication::sendEvent(widget, &tab);
            converting_ = false;
            return true;
        }
    }
    return false;
}

}  // namespace lorvane
