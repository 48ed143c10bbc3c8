// Setting and action rows.
#include "TamselUI/SettingRow.h"

#include "TamselUI/ClampedText.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QHBoxLayout>

namespace tamsel {

// Lays out a row with a symbol in a fixed 20-point column, a title that takes the spare width, and
// an optional control at the far end. The shorter constructor and ActionRow both hand over to the
// constructor with the optional symbol colour. Building sets sizes and places; the colours come
// from environmentChanged.
SettingRow::SettingRow(const QString& title, const QString& symbol, QWidget* control,
                       QWidget* parent)
    : SettingRow(title, symbol, std::nullopt, control, parent) {}

SettingRow::SettingRow(const QString& title, const QString& symbol,
                       std::optional<QColor> symbolColor, QWidget* control, QWidget* parent)
    : KitWidget(parent), symbolColor_(std::move(symbolColor)), control_(control) {
    const QFont body = textStyleFont(TextStyle::body);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    symbol_ = new SymbolView(symbol, body, QColor(), this);
    symbol_->setFrameWidth(20);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    // One line: a long title is cut rather than pushing the control away.
    title_ = new ClampedText(title, body, 1, this);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    if (control_ != nullptr) {
        // The row becomes the control's parent, so the control is destroyed with it. A null
        // control leaves just the symbol and title.
        control_->setParent(this);
        row->addWidget(control_, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Must come after symbol_ and title_ are made, because it uses both without a check.
    environmentChanged();
}

void SettingRow::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    // A colour given at construction wins in both schemes.
    symbol_->setColor(symbolColor_.value_or(systemColor(SystemColor::secondaryLabel, scheme)));
    title_->setColor(systemColor(SystemColor::label, scheme));
}

ActionRow::ActionRow(const QString& title, const QString& symbol, const QColor& color,
                     QWidget* trailing, QWidget* parent)
    : SettingRow(title, symbol, color, trailing, parent) {}

}  // namespace tamsel
