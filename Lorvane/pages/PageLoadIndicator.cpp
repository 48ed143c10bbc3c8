// The spinner or the hourglass, chosen when shown.
#include "Lorvane/pages/PageLoadIndicator.h"

#include <QHBoxLayout>

#include "Lorvane/views/SessionSpinner.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/Environment.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

PageLoadIndicator::PageLoadIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    build();
}

void PageLoadIndicator::build() {
    const bool still = tamsel::EnvironmentHost::of(this).reduceMotion;
    if (glyph_ && still == still_) return;
    delete glyph_;
    still_ = still;
    if (still_) {
        glyph_ = new tamsel::SymbolView(QStringLiteral("hourglass"),
                                        tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal),
                                        SessionColors::opaque(SessionColors::mutedText), this);
    } else {
        glyph_ = new SessionSpinner(SessionSpinner::Style{.arc = SessionColors::opaque(SessionColors::mutedText)}, this);
    }
    layout()->addWidget(glyph_);
}

void PageLoadIndicator::showEvent(QShowEvent* event) {
    build();
    QWidget::showEvent(event);
}

}  // namespace lorvane
