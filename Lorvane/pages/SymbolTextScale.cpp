// A symbol following its text's type size.
#include "Lorvane/pages/SymbolTextScale.h"

#include <QEvent>

#include "Lorvane/views/TextScale.h"

namespace lorvane {

SymbolTextScale::SymbolTextScale(tamsel::SymbolView* symbol, QWidget* text, tamsel::TextStyle style,
                                 QFont::Weight weight)
    : QObject(symbol), symbol_(symbol), text_(text), style_(style), weight_(weight) {
    text->installEventFilter(this);
    follow();
}

bool SymbolTextScale::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::FontChange) follow();
    return false;
}

void SymbolTextScale::follow() {
    const QFont standard = tamsel::textStyleFont(style_, weight_);
    symbol_->setSymbolFont(tamsel::textStyleFont(style_, weight_, TextScale::of(text_->font(), standard)));
}

}  // namespace lorvane
