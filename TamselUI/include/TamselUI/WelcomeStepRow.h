// One task within a welcome step: a status symbol, the task's text, a celebration line once it is
// done, and a button that does it while it is not. WelcomeStepDetail indents further content to
// line up with a row's text.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"
#include "TamselUI/WelcomeButton.h"

#include <QLabel>

#include <optional>

namespace tamsel {

class SymbolView;

enum class WelcomeStepState { todo, done, attention };

class WelcomeStepRow final : public KitWidget {
    Q_OBJECT
public:
    // The row takes ownership of `detail`.
    WelcomeStepRow(WelcomeStepState state, const TamselBrand& brand,
                   std::optional<QString> celebration, std::optional<WelcomeStepsButton> action,
                   QWidget* detail, QWidget* parent = nullptr);

    static QString symbolName(WelcomeStepState state);
    static QColor symbolColor(WelcomeStepState state, ColorScheme scheme);

    SymbolView* symbol() const { return symbol_; }
    QLabel* celebration() const { return celebration_; }
    WelcomeButton* button() const { return button_; }
    QWidget* detail() const { return detail_; }

    void environmentChanged() override;

private:
    WelcomeStepState state_;
    SymbolView* symbol_;
    QLabel* celebration_ = nullptr;
    WelcomeButton* button_ = nullptr;
    QWidget* detail_;
};

class WelcomeStepDetail final : public KitWidget {
    Q_OBJECT
public:
    static constexpr int leadingInset = 32;  // a row's symbol column (20) and spacing (12)

    WelcomeStepDetail(int spacing, QList<QWidget*> content, QWidget* parent = nullptr);
};

}  // namespace tamsel
