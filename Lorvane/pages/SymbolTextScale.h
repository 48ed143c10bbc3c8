// Keeps a symbol drawn beside text at the text's type size: the symbol's font is its own, so a
// larger text would otherwise leave it at the default size.
#pragma once

#include <QFont>

#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

struct SymbolTextScale {
    // `symbol` takes `style` at the type size of `text`, drawn in that style, now and whenever the
    // text's font changes.
    static void follow(tamsel::SymbolView* symbol, QWidget* text, tamsel::TextStyle style, QFont::Weight weight);
};

}  // namespace lorvane
