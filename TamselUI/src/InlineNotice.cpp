// Inline notice layout and colours.
#include "TamselUI/InlineNotice.h"

#include "TamselUI/Labels.h"
#include "TamselUI/Palette.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tamsel {

// Builds a rounded notice strip as one row: a symbol, a text label that takes the spare width and,
// when given, a trailing control. The constructor makes the symbol and label once,
// environmentChanged() colours them from the current scheme, and paintEvent() fills the background
// behind them. This short form delegates with no control and no parent, so its creator owns the
// result until it is given a parent.
InlineNotice::InlineNotice(NoticeKind kind, const QString& text)
    : InlineNotice(kind, text, nullptr, nullptr) {}

InlineNotice::InlineNotice(NoticeKind kind, const QString& text, QWidget* trailing,
                           QWidget* parent)
    : KitWidget(parent), kind_(kind), trailing_(trailing) {
    const QFont font = brandFont(TamselFont::support);
    setFont(font);
    symbol_ = new SymbolView(noticeSymbol(kind), font, QColor(), this);
    symbol_->setFrameWidth(20);
    text_ = makeLabel(text, font, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    row->addWidget(text_, 1, Qt::AlignTop);
    if (trailing_ != nullptr) {
        // Reparenting hands ownership to the notice: the control is deleted with it.
        trailing_->setParent(this);
        row->addWidget(trailing_, 0, Qt::AlignTop);
        // A strip with a control stays a container, so the control is reachable on its own.
        setAccessibleName(QString());
    } else {
        setAccessibleName(text);
        text_->setAccessibleName(text);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The symbol was made with an invalid colour, so this call gives it its first real one;
    // symbol_ and text_ must both exist by now.
    environmentChanged();
}

void InlineNotice::environmentChanged() {
    const ColorScheme scheme = environment().colorScheme;
    symbol_->setColor(noticeSymbolColor(kind_, scheme));
    setLabelColor(text_, primary(scheme, 0.85));
}

void InlineNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), 12, BrandPalette::faintFill(environment().colorScheme));
}

}  // namespace tamsel
