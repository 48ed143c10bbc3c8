// A line edit's face: its text, caret and selection for a reader, places in the screen's pixels.
#include "TamselUI/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace tamsel {

// Gives assistive tools the text of a QLineEdit, along with its caret, selection and character
// positions, and lets them edit it. Nothing is cached: each answer is read from the widget when
// asked. Reads of the content go through showsText(), so an edit that hides its text gives out no
// characters, and all changes end in replaceText(). Offsets count QString units, and screen places
// are converted between the widget's points and pixels at the edges.
LineEditAccessible::LineEditAccessible(QLineEdit* edit) : WidgetAccessible(edit, QAccessible::EditableText) {}

// The cast holds because the constructor takes nothing but a QLineEdit.
QLineEdit* LineEditAccessible::edit() const { return static_cast<QLineEdit*>(widget()); }

// Every echo mode but Normal counts as hidden, including PasswordEchoOnEdit while it is being
// typed in.
bool LineEditAccessible::showsText() const { return edit()->echoMode() == QLineEdit::Normal; }

QString LineEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        if (showsText()) return edit()->text();
        // One star stands for each QString unit, so "abc" reads as "***"; NoEcho falls through to
        // an empty value.
        if (edit()->echoMode() != QLineEdit::NoEcho) return QString(edit()->text().size(), QLatin1Char('*'));
        return {};
    }
    // What the edit asks for, where nothing else describes it.
    if (kind == QAccessible::Description) {
        const QString described = WidgetAccessible::text(kind);
        return described.isEmpty() ? edit()->placeholderText() : described;
    }
    return WidgetAccessible::text(kind);
}

void LineEditAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (kind != QAccessible::Value) {
        WidgetAccessible::setText(kind, text);
        return;
    }
    // Setting the value replaces the whole text, so it obeys the same read-only, validator and
    // length checks as any smaller edit.
    replaceText(0, characterCount(), text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = WidgetAccessible::state();
    state.readOnly = edit()->isReadOnly();
    state.editable = !edit()->isReadOnly();
    state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The casts matter: each interface is a separate base with its own address inside the object,
    // and the caller gets back an untyped pointer.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return WidgetAccessible::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so any index but 0 yields the empty range 0 to 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int LineEditAccessible::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

void LineEditAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) edit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    const int count = characterCount();
    const int start = std::clamp(startOffset, 0, count);
    // QLineEdit takes a start and a length. In a text of 5, offsets 3 and 9 become start 3, length
    // 2. Offsets 4 and 1 give length -3, which selects backwards and leaves the caret at 1.
    edit()->setSelection(start, std::clamp(endOffset, 0, count) - start);
}

int LineEditAccessible::cursorPosition() const { return edit()->cursorPosition(); }

void LineEditAccessible::setCursorPosition(int position) { edit()->setCursorPosition(position); }

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset || !showsText()) return {};
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

namespace {

// What a reader asks of the text about an offset (-2 names the caret), by `ask`: none of a
// password's.
template <typename Ask>
QString around(bool showsText, int offset, int caret, int* startOffset, int* endOffset, Ask ask) {
    // The out parameters must be filled here, because the base class call that would set them is
    // skipped.
    if (!showsText) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return ask(offset == -2 ? caret : offset);
}

}  // namespace

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    return around(showsText(), offset, cursorPosition(), startOffset, endOffset, [&](int at) {
        return QAccessibleTextInterface::textBeforeOffset(at, boundaryType, startOffset, endOffset);
    });
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
    return around(showsText(), offset, cursorPosition(), startOffset, endOffset, [&](int at) {
        return QAccessibleTextInterface::textAfterOffset(at, boundaryType, startOffset, endOffset);
    });
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const {
    return around(showsText(), offset, cursorPosition(), startOffset, endOffset, [&](int at) {
        return QAccessibleTextInterface::textAtOffset(at, boundaryType, startOffset, endOffset);
    });
}

int LineEditAccessible::characterCount() const { return int(edit()->text().size()); }

QRect LineEditAccessible::characterRect(int offset) const {
    const QString shown = text(offset, offset + 1);
    // Hidden text and an offset at or past the end both come back empty, and so have no rectangle.
    if (shown.isEmpty()) return {};
    // Measured from the caret, which the edit places where its text is scrolled to.
    const QFontMetrics metrics(edit()->font());
    const QString full = edit()->text();
    const int caret = cursorPosition();
    const QRect caretRect = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caretRect.center().x();
    // With the caret at 2, offset 4 lies to the right by the width of characters 2 and 3, and
    // offset 0 to the left by that of characters 0 and 1. Measuring from the caret leaves the
    // scroll position out of the sum.
    const int x = offset >= caret ? caretX + metrics.horizontalAdvance(full.mid(caret, offset - caret))
                                  : caretX - metrics.horizontalAdvance(full.mid(offset, caret - offset));
    const QRect inEdit(x, caretRect.top(), metrics.horizontalAdvance(shown), caretRect.height());
    return inPixels(inEdit.translated(edit()->mapToGlobal(QPoint(0, 0))));
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inEdit = edit()->mapFromGlobal(inPoints(point));
    // cursorPositionAt() would give the nearest position even for a point outside the edit, so
    // such points are turned away first with -1.
    if (!edit()->rect().contains(inEdit)) return -1;
    return edit()->cursorPositionAt(inEdit);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The start comes last, so it is the place the edit keeps in view. This moves the user's caret
    // to startIndex and drops any selection.
    edit()->setCursorPosition(endIndex);
    edit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void LineEditAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* shown = edit();
    // A reader may change no more than the user could by typing.
    if (shown->isReadOnly() || !shown->isEnabled()) return;
    const int count = characterCount();
    const int start = std::clamp(startOffset, 0, count);
    // Clamping to start keeps the length from going negative: in "cat", replacing 1 to 9 with "ow"
    // becomes 1 to 3 and gives "cow".
    const int end = std::clamp(endOffset, start, count);
    QString changed = shown->text();
    changed.replace(start, end - start, text);
    if (const QValidator* validator = shown->validator()) {
        int at = start + int(text.size());
        // The whole result is tested before the edit is touched, so a refusal leaves text and
        // selection as they were. Intermediate input is refused too, unlike in typing, where it
        // may still be completed.
        if (validator->validate(changed, at) != QValidator::Acceptable) return;
    }
    // Too long a result is refused outright, since insert() would cut the new text short to fit.
    if (shown->maxLength() < changed.size()) return;
    // As typed over a selection: the edit's owner hears textEdited, and the change can be undone.
    shown->setSelection(start, end - start);
    // Replaces the selection just made; with empty text this deletes it, and with an empty range
    // it inserts at start.
    shown->insert(text);
}

}  // namespace tamsel
