// Preferences chrome.
#include "TamselUI/PreferencesChrome.h"

#include "TamselUI/BrandBackground.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tamsel {

// Places one content widget at the top left of a fixed-width column, over a backdrop painted from
// the brand's accent. The content must not be null; the chrome becomes its parent and so owns it.
// setBrand repaints without touching the layout.
PreferencesChrome::PreferencesChrome(TamselBrand brand, int width, QWidget* content,
                                     QWidget* parent)
    : KitWidget(parent), brand_(std::move(brand)), content_(content) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideInset, topInset, sideInset, bottomInset);
    column->setSpacing(0);
    content_->setParent(this);
    column->addWidget(content_, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
}

void PreferencesChrome::setBrand(TamselBrand brand) {
    // An equal brand costs no repaint.
    if (brand_ == brand) return;
    brand_ = std::move(brand);
    update();
}

void PreferencesChrome::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColorScheme scheme = environment().colorScheme;
    BrandBackground::paint(painter, rect(), scheme, brand_.accent(scheme));
}

}  // namespace tamsel
