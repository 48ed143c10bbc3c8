// A warning card: a symbol with a title, an explanation and a row of action buttons, on a light
// warning tint under a faint neutral wash.
#pragma once

#include "TamselUI/Environment.h"

#include <QLabel>
#include <QList>

namespace tamsel {

class SymbolView;

class NoticeCard final : public KitWidget {
    Q_OBJECT
public:
    // The card takes ownership of the action widgets; with none it shows no button row.
    NoticeCard(const QString& symbol, const QString& title, const QString& message,
               QList<QWidget*> actions = {}, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    SymbolView* symbol() const { return symbol_; }
    QWidget* actionRow() const { return actionRow_; }

    void environmentChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* message_;
    QWidget* actionRow_ = nullptr;
};

}  // namespace tamsel
