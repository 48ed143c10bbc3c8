// The card that presents one update offer: its version, how to install it, and the buttons
// "Download" (opens the offer's page, the card stays) and "Not now" (sets the offer aside).
// UpdateNotifierView hosts it: a card while the source offers something, nothing otherwise.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"
#include "TamselUI/UpdateNotifier.h"

#include <QLabel>
#include <QPointer>

#include <functional>

namespace tamsel {

class KitPushButton;
class SymbolView;

class UpdateCard final : public KitWidget {
    Q_OBJECT
public:
    UpdateCard(TamselBrand brand, AvailableUpdate update, std::function<void()> setAside,
               QWidget* parent = nullptr);

    static QString titleText(const QString& version);
    static QString instructionText();

    const AvailableUpdate& update() const { return update_; }
    const TamselBrand& brand() const { return brand_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* instructionLabel() const { return instruction_; }
    SymbolView* symbol() const { return symbol_; }
    KitPushButton* downloadButton() const { return download_; }
    KitPushButton* notNowButton() const { return notNow_; }

    void environmentChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TamselBrand brand_;
    AvailableUpdate update_;
    SymbolView* symbol_;
    QLabel* title_;
    QLabel* instruction_;
    KitPushButton* download_;
    KitPushButton* notNow_;
};

class UpdateNotifierView final : public KitWidget {
    Q_OBJECT
public:
    UpdateNotifierView(TamselBrand brand, UpdateNotifier* source, QWidget* parent = nullptr);

    // The card on show, or null while nothing is offered.
    UpdateCard* card() const { return card_; }
    UpdateNotifier* source() const { return source_; }

private:
    void rebuild();

    TamselBrand brand_;
    QPointer<UpdateNotifier> source_;
    UpdateCard* card_ = nullptr;
};

}  // namespace tamsel
