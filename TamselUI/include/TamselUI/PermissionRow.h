// One numbered permission step of the welcome layout: the number in a circle (a green check once
// granted), the permission's name, why it is needed, and a button that asks for it while it is
// still missing.
#pragma once

#include "TamselUI/Environment.h"

#include <QLabel>

#include <functional>

namespace tamsel {

class KitPushButton;
class SymbolView;

class PermissionRow final : public KitWidget {
    Q_OBJECT
public:
    PermissionRow(int number, bool isGranted, bool isOptional, const QString& title,
                  const QString& message, const QString& action, QColor color,
                  std::function<void()> perform, QWidget* parent = nullptr);

    static QString symbolName(int number, bool isGranted);

    SymbolView* symbol() const { return symbol_; }
    QLabel* optionalLabel() const { return optional_; }
    KitPushButton* button() const { return button_; }

    void environmentChanged() override;

private:
    bool isGranted_;
    QColor color_;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* optional_ = nullptr;
    QLabel* message_;
    KitPushButton* button_ = nullptr;
};

}  // namespace tamsel
