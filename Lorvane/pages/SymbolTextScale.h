// Keeps a symbol drawn beside text at the text's type size: the symbol's font is its own, so a
// larger text would otherwise leave it at the default size.
#pragma once

#include <QObject>

#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

class SymbolTextScale final : public QObject {
public:
    // `symbol` takes `style` at the type size of `text`, drawn in that style, now and whenever the
    // text's font changes.
    SymbolTextScale(tamsel::SymbolView* symbol, QWidget* text, tamsel::TextStyle style, QFont::Weight weight);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    tamsel::SymbolView* symbol_;
    QWidget* text_;
    tamsel::TextStyle style_;
    QFont::Weight weight_;
};

}  // namespace lorvane
