// A symbol and a sentence in the privacy green, and the brand's standard privacy statement.
#pragma once

#include "TamselUI/Environment.h"
#include "TamselUI/TamselBrand.h"

#include <QLabel>

namespace tamsel {

class SymbolView;

struct PrivacyStatement {
    QString text;
    QString symbol;
    bool operator==(const PrivacyStatement&) const = default;
};

// An online brand states "No data collected"; an offline one claims "No internet" only when the
// process cannot reach the network at all. `mayUseNetwork` is asked only for an offline brand.
PrivacyStatement standardPrivacy(const TamselBrand& brand,
                                 const std::function<bool()>& mayUseNetwork);

// Whether this process can reach the network. Nothing on this platform takes network access away
// from a program the way a sandbox entitlement does, so the answer is yes.
bool processMayUseNetwork();

class PrivacyLine final : public KitWidget {
    Q_OBJECT
public:
    PrivacyLine(const QString& text, const QString& symbol, const QFont& font,
                QWidget* parent = nullptr);
    // The brand's standard line.
    static PrivacyLine* standard(const TamselBrand& brand, const QFont& font,
                                 QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    SymbolView* symbol() const { return symbol_; }

    void environmentChanged() override;

private:
    SymbolView* symbol_;
    QLabel* text_;
};

}  // namespace tamsel
