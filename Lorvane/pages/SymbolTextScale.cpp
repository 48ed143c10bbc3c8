// A symbol following its text's type size.
#include "Lorvane/pages/SymbolTextScale.h"

#include <QPointer>

#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/TextScale.h"

namespace lorvane {

// Sizes the symbol's font by the scale TextScale finds between the text's font and the style's
// standard font, at once and then through FontFollower; the guarded pointer makes later runs do
// nothing once the symbol is destroyed.
void SymbolTextScale::follow(tamsel::SymbolView* symbol, QWidget* text, tamsel::TextStyle style, QFont::Weight weight) {
    const auto fit = [symbol = QPointer<tamsel::SymbolView>(symbol), text, style, weight] {
        if (symbol.isNull()) return;
        const QFont standard = tamsel::textStyleFont(style, weight);
        symbol->setSymbolFont(tamsel::textStyleFont(style, weight, TextScale::of(text->font(), standard)));
    };
    fit();
    FontFollower::follow(text, fit);
}

}  // namespace lorvane
