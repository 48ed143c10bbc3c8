// Welcome step rows.
#include "TamselUI/WelcomeStepRow.h"

#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsel {

// Lays out one step of a welcome list: a state symbol on the leading side, and beside it a column
// with an optional celebration line, a detail widget and an action button. The state is fixed at
// construction and decides both the symbol and which of the optional parts appear, so a new state
// means a new row. Colours are applied separately and follow the colour scheme. A second widget
// stacks several detail widgets under a leading inset.
QString WelcomeStepRow::symbolName(WelcomeStepState state) {
    switch (state) {
    case WelcomeStepState::todo: return QStringLiteral("circle");
    case WelcomeStepState::done: return QStringLiteral("checkmark.circle.fill");
    case WelcomeStepState::attention: return QStringLiteral("exclamationmark.triangle");
    }
    return {};
}

QColor WelcomeStepRow::symbolColor(WelcomeStepState state, ColorScheme scheme) {
    switch (state) {
    case WelcomeStepState::todo: return BrandPalette::mutedText(scheme);
    case WelcomeStepState::done: return PrivacyGreen::color(scheme);
    case WelcomeStepState::attention: return BrandPalette::warning(scheme);
    }
    // Only a value outside the enum gets here, and it yields an invalid colour.
    return {};
}

WelcomeStepRow::WelcomeStepRow(WelcomeStepState state, const TamselBrand& brand,
                               std::optional<QString> celebration,
                               std::optional<WelcomeStepsButton> action, QWidget* detail,
                               QWidget* parent)
    : KitWidget(parent), state_(state), detail_(detail) {
    const QFont support = brandFont(TamselFont::support);
    setFont(support);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    symbol_ = new SymbolView(symbolName(state), support, QColor(), this);
    symbol_->setFrameWidth(20);
    row->addWidget(symbol_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    // A celebration passed for an unfinished step is ignored. This and the action's condition
    // exclude each other, so a row given both shows just one.
    if (state == WelcomeStepState::done && celebration) {
        celebration_ = makeLabel(*celebration, brandFont(TamselFont::supportSemibold), this);
        column->addWidget(celebration_);
    }
    if (detail_ != nullptr) {
        detail_->setParent(this);
        detail_->setFont(support);
        column->addWidget(detail_);
    }
    if (state != WelcomeStepState::done && action) {
        button_ = new WelcomeButton(std::move(*action), brand, false, this);
        // Comes on top of the column's spacing of 8, leaving 12 above the button.
        column->addSpacing(4);
        column->addWidget(button_, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    environmentChanged();
}

void WelcomeStepRow::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    symbol_->setColor(symbolColor(state_, scheme));
    // Stays null unless the step is done and a celebration was given.
    if (celebration_ != nullptr) {
        setLabelColor(celebration_, PrivacyGreen::color(scheme));
    }
    // The cast gives null for a missing detail and for anything that is not a label, so only plain
    // labels are wrapped and coloured here; other details look after their own colours.
    if (auto* label = qobject_cast<QLabel*>(detail_)) {
        label->setWordWrap(true);
        setLabelColor(label, BrandPalette::mutedText(scheme));
    }
}

WelcomeStepDetail::WelcomeStepDetail(int spacing, QList<QWidget*> content, QWidget* parent)
    : KitWidget(parent) {
    setFont(brandFont(TamselFont::support));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(leadingInset, 0, 0, 12);
    column->setSpacing(spacing);
    // Takes over each child, in list order from top to bottom; the entries must not be null.
    for (QWidget* child : content) {
        child->setParent(this);
        column->addWidget(child);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

}  // namespace tamsel
