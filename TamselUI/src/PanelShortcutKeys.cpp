// Shortcut field.
#include "TamselUI/PanelShortcutKeys.h"

#include "TamselUI/KeyCaps.h"
#include "TamselUI/KitButton.h"
#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PanelActionRowStyle.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TamselFont.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace tamsel {

// Shows a shortcut as key caps or as a placeholder text, with a symbol and a tinted frame when its
// state calls for them. This constructor is the display form and forwards to the full one with
// editing off and no editor. Given an editor, the full one puts the content in a button that
// paints the frame; without one, paintEvent does. Both use paintField, and environmentChanged
// gives the symbol and the placeholder their colours.
PanelShortcutKeys::PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder,
                                     TamselBrand brand, bool hasConflict, bool isDisabled,
                                     QWidget* parent)
    : PanelShortcutKeys(std::move(keys), std::move(placeholder), std::move(brand), false,
                        hasConflict, isDisabled, std::nullopt, parent) {}

PanelShortcutKeys::PanelShortcutKeys(QStringList keys, std::optional<QString> placeholder,
                                     TamselBrand brand, bool isEditing, bool hasConflict,
                                     bool isDisabled, std::optional<Editor> editor,
                                     QWidget* parent)
    : KitWidget(parent), keys_(std::move(keys)), placeholderText_(std::move(placeholder)),
      brand_(std::move(brand)), isEditing_(isEditing), hasConflict_(hasConflict),
      isDisabled_(isDisabled) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* content = this;
    if (editor) {
        button_ = new KitButton(this);
        button_->setAccessibleName(editor->label);
        button_->setAccessibleDescription(editor->hint);
        button_->setToolTip(editor->help);
        button_->setEnabled(!isDisabled_);
        button_->setPainter(
            [this](QPainter& painter, const KitButton& button) { paintField(painter, button.rect()); });
        // The callback is copied into the connection, because the editor argument is gone once the
        // constructor returns. An empty one is skipped, since calling it would throw.
        QObject::connect(button_, &QAbstractButton::clicked, this,
                         [edit = editor->edit] { if (edit) edit(); });
        outer->addWidget(button_);
        content = button_;
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    const QFont callout = textStyleFont(TextStyle::callout);
    if (const auto name = PanelShortcutKeysStyle::symbol(isEditing_, hasConflict_)) {
        symbol_ = new SymbolView(*name, callout, QColor(), content);
        symbol_->setFrameWidth(12);
        row->addWidget(symbol_, 0, Qt::AlignVCenter);
    }
    // A placeholder that is present replaces the caps even when keys were given, and an empty
    // string still counts as present.
    if (placeholderText_) {
        placeholder_ = makeLabel(*placeholderText_, callout, content, false);
        row->addWidget(placeholder_, 0, Qt::AlignVCenter);
    } else {
        caps_ = new KeyCaps(keys_, content);
        row->addWidget(caps_, 0, Qt::AlignVCenter);
    }
    auto* holder = new QWidget(content);
    // Setting the layout moves the symbol, the placeholder or the caps under holder, so the mouse
    // setting and the fade below cover them together.
    holder->setLayout(row);
    holder->setMinimumHeight(36);
    // Presses on the text or the caps fall through to the button beneath; without this the holder
    // would cover it.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (button_ != nullptr) {
        auto* buttonLayout = new QHBoxLayout(button_);
        buttonLayout->setContentsMargins(0, 0, 0, 0);
        buttonLayout->addWidget(holder);
    } else {
        outer->addWidget(holder);
        // The form without a button has to speak for itself; the other one is named by the
        // editor's label.
        setAccessibleName(spokenText());
        if (isDisabled_) {
            // The fade sits on holder, not on this widget, so a frame painted by paintEvent keeps
            // its full strength. A disabled button form gets no fade here and relies on setEnabled
            // above.
            auto* fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.5);
            holder->setGraphicsEffect(fade);
        }
    }
    // Held at its ideal width: never stretched or squeezed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Comes last because it colours the parts made above; the symbol was created with an invalid
    // colour.
    environmentChanged();
}

QString PanelShortcutKeys::spokenText() const {
    // The keys "A" and "B" are spoken as "A B".
    return placeholderText_ ? *placeholderText_ : keys_.join(QLatin1Char(' '));
}

QColor PanelShortcutKeys::accent() const {
    return PanelShortcutKeysStyle::accent(hasConflict_, brand_, environment().colorScheme);
}

bool PanelShortcutKeys::isFramed() const {
    return PanelShortcutKeysStyle::isFramed(isEditing_, hasConflict_);
}

void PanelShortcutKeys::environmentChanged() {
    if (symbol_ != nullptr) {
        symbol_->setColor(accent());
    }
    if (placeholder_ != nullptr) {
        setLabelColor(placeholder_, BrandPalette::mutedText(environment().colorScheme));
    }
}

void PanelShortcutKeys::paintField(QPainter& painter, const QRect& rect) const {
    if (!isFramed()) {
        return;
    }
    QColor fill = accent();
    // The fill is the accent at 12 percent, while the border below asks for the accent again at
    // full strength.
    fill.setAlphaF(0.12f);
    fillRounded(painter, rect, 8, fill);
    strokeRoundedInside(painter, rect, 8, accent(), 1);
}

void PanelShortcutKeys::paintEvent(QPaintEvent*) {
    // When there is a button, its own painter draws the frame. Painting here as well would lay a
    // second translucent fill under it.
    if (button_ == nullptr) {
        QPainter painter(this);
        paintField(painter, rect());
    }
}

}  // namespace tamsel
