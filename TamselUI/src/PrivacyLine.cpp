// Privacy line and statement.
#include "TamselUI/PrivacyLine.h"

#include "TamselUI/Labels.h"
#include "TamselUI/Localized.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SymbolView.h"

#include <QHBoxLayout>

namespace tamsel {

// Chooses the privacy wording for a brand and shows it as a green symbol with text beside it.
// standard() ties the two together: it gets the statement from standardPrivacy() and hands its
// text and symbol to a new PrivacyLine.
PrivacyStatement standardPrivacy(const TamselBrand& brand,
                                 const std::function<bool()>& mayUseNetwork) {
    const PrivacyStatement noData{tr("No data collected"), QStringLiteral("hand.raised")};
    // An online brand settles the answer without calling mayUseNetwork. For any other brand it
    // must hold a function, as calling an empty one throws; only its false leads to the "No
    // internet" text.
    if (brand.connection == TamselBrand::Connection::online || mayUseNetwork()) {
        return noData;
    }
    return {tr("No internet, no data collected"), QStringLiteral("network.slash")};
}

bool processMayUseNetwork() { return true; }

PrivacyLine::PrivacyLine(const QString& text, const QString& symbol, const QFont& font,
                         QWidget* parent)
    : KitWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    symbol_ = new SymbolView(symbol, font, QColor(), this);
    symbol_->setFrameWidth(20);
    text_ = makeLabel(text, font, this);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    // Both parts align to the top, so the symbol stays by the first line when the text is taller.
    row->addWidget(text_, 1, Qt::AlignTop);
    setAccessibleName(text);
    environmentChanged();
}

PrivacyLine* PrivacyLine::standard(const TamselBrand& brand, const QFont& font, QWidget* parent) {
    const PrivacyStatement statement = standardPrivacy(brand, processMayUseNetwork);
    return new PrivacyLine(statement.text, statement.symbol, font, parent);
}

void PrivacyLine::environmentChanged() {
    const QColor green = PrivacyGreen::color(environment().colorScheme);
    symbol_->setColor(green);
    setLabelColor(text_, green);
}

}  // namespace tamsel
