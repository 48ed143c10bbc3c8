// A status or warning strip: the kind's symbol, a sentence that wraps, and optionally a trailing
// control, on a faint rounded fill.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/NoticeKind.h"

#include <QLabel>

namespace tamsel {

class SymbolView;

class InlineNotice final : public KitWidget {
    Q_OBJECT
public:
    InlineNotice(NoticeKind kind, const QString& text);
    // The notice takes ownership of `trailing`.
    InlineNotice(NoticeKind kind, const QString& text, QWidget* trailing, QWidget* parent = nullptr);

    NoticeKind kind() const { return kind_; }
    bool hasTrailing() const { return trailing_ != nullptr; }
    QLabel* textLabel() const { return text_; }
    SymbolView* symbol() const { return symbol_; }
    QWidget* trailing() const { return trailing_; }

    void environmentChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoticeKind kind_;
    SymbolView* symbol_;
    QLabel* text_;
    QWidget* trailing_;
};

}  // namespace tamsel
