// Notice card layout and colours.
#include "TamselUI/NoticeCard.h"

#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tamsel {

// Builds a card with a symbol and title row, a message and an optional row of action widgets, and
// paints its tinted rounded background. The constructor creates the parts without final colours
// and ends with environmentChanged(), which colours them from the current scheme; paintEvent()
// reads the scheme afresh on each paint.
NoticeCard::NoticeCard(const QString& symbol, const QString& title, const QString& message,
                       QList<QWidget*> actions, QWidget* parent)
    : KitWidget(parent) {
    const QFont heading = brandFont(TamselFont::detailSemibold);
    const QFont body = textStyleFont(TextStyle::callout);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    symbol_ = new SymbolView(symbol, heading, QColor(), this);
    title_ = makeLabel(title, heading, this);
    titleRow->addWidget(symbol_, 0, Qt::AlignTop);
    titleRow->addWidget(title_, 1, Qt::AlignTop);
    column->addLayout(titleRow);

    message_ = makeLabel(message, body, this);
    column->addWidget(message_);

    // Without actions no row is made, so the column spends no spacing on an empty one.
    if (!actions.isEmpty()) {
        actionRow_ = new QWidget(this);
        auto* buttons = new QHBoxLayout(actionRow_);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        for (QWidget* action : actions) {
            // Adding the widget to the layout makes actionRow_ its parent, and so its owner.
            buttons->addWidget(action, 0, Qt::AlignVCenter);
        }
        buttons->addStretch(1);
        column->addWidget(actionRow_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Must come after symbol_, title_ and message_ exist, since environmentChanged() uses them
    // unchecked.
    environmentChanged();
}

void NoticeCard::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    symbol_->setColor(BrandPalette::warning(scheme));
    setLabelColor(title_, primary(scheme, 0.85));
    setLabelColor(message_, BrandPalette::mutedText(scheme));
}

void NoticeCard::paintEvent(QPaintEvent*) {
    const ColorScheme scheme = environment().colorScheme;
    QPainter painter(this);
    QColor tint = BrandPalette::warning(scheme);
    tint.setAlphaF(0.12f);
    fillRounded(painter, rect(), 16, tint);
    // This goes over the 12 percent warning tint, so swapping the two calls would change the
    // blend.
    fillRounded(painter, rect(), 16, BrandPalette::faintFill(scheme));
}

}  // namespace tamsel
