// One line of a settings list: a symbol and a one-line title on the left, a control on the right,
// at least 32 points high. The action row is the same with the symbol in a colour of its own.
#pragma once

#include "TamselUI/Environment.h"

#include <QColor>

#include <optional>

namespace tamsel {

class ClampedText;
class SymbolView;

class SettingRow : public KitWidget {
    Q_OBJECT
public:
    // The row takes ownership of `control`.
    SettingRow(const QString& title, const QString& symbol, QWidget* control,
               QWidget* parent = nullptr);

    ClampedText* titleText() const { return title_; }
    SymbolView* symbol() const { return symbol_; }
    QWidget* control() const { return control_; }

    void environmentChanged() override;

protected:
    SettingRow(const QString& title, const QString& symbol, std::optional<QColor> symbolColor,
               QWidget* control, QWidget* parent);

private:
    std::optional<QColor> symbolColor_;
    SymbolView* symbol_;
    ClampedText* title_;
    QWidget* control_;
};

class ActionRow final : public SettingRow {
    Q_OBJECT
public:
    ActionRow(const QString& title, const QString& symbol, const QColor& color, QWidget* trailing,
              QWidget* parent = nullptr);
};

}  // namespace tamsel
