// Cards.
#include "TamselUI/PanelCard.h"

#include "TamselUI/Palette.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SystemColor.h"

#include <QPainter>

namespace tamsel {

// Stacks the given widgets in a padded column over a rounded background. The painting asks the
// virtual fill for its colour, so GlassCard changes the colour and inherits the rest; the scheme
// is read again at each paint.
PanelCard::PanelCard(int spacing, QList<QWidget*> content, QWidget* parent) : KitWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(spacing);
    for (QWidget* child : content) {
        // Adding a widget to the layout makes the card its parent, so the card deletes it.
        column_->addWidget(child, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QColor PanelCard::fill() const { return BrandPalette::faintFill(environment().colorScheme); }

void PanelCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fillRounded(painter, rect(), 16, fill());
}

GlassCard::GlassCard(int spacing, QList<QWidget*> content, QWidget* parent)
    : PanelCard(spacing, std::move(content), parent) {}

QColor GlassCard::fill() const {
    return systemColor(SystemColor::glassMaterial, environment().colorScheme);
}

}  // namespace tamsel
