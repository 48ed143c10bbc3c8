// The centred symbol, texts and action.
#include "Lorvane/pages/ContentUnavailable.h"

#include <QVBoxLayout>

#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/SymbolView.h"

namespace lorvane {

// Stacks the symbol, label, description and optional button in one column, and forwards a click on
// the button as actionRequested. The description can be replaced later, while the symbol, the
// label and the presence of the button are settled here.
ContentUnavailable::ContentUnavailable(const QString& label, const QString& symbol, const QString& description,
                                       const QString& actionTitle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 32, 0, 32);
    layout->setSpacing(12);
    // The style's fonts are sized in pixels: the symbol grows through the style's own scale.
    const QFont symbolFont = tamsel::textStyleFont(tamsel::TextStyle::largeTitle, QFont::Normal, 1.6);
    layout->addWidget(new tamsel::SymbolView(symbol, symbolFont, SessionColors::opaque(SessionColors::mutedText), this),
                      0, Qt::AlignHCenter);
    QLabel* title = PageText::label(label, tamsel::TextStyle::title2, QFont::DemiBold, SessionColors::brightText, this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    description_ = PageText::status(description, this);
    description_->setAlignment(Qt::AlignHCenter);
    // Added without a layout alignment, unlike its neighbours, so the label gets the full width
    // and its text is centred inside it. Aligning the item instead would hold the label to its
    // hinted width.
    layout->addWidget(description_);
    // An empty title makes no button, and action() then stays null, so callers must check it.
    if (!actionTitle.isEmpty()) {
        action_ = new SessionButton(actionTitle, SessionButton::Style::action, {}, this);
        connect(action_, &QAbstractButton::clicked, this, &ContentUnavailable::actionRequested);
        layout->addWidget(action_, 0, Qt::AlignHCenter);
    }
}

void ContentUnavailable::setDescription(const QString& description) { description_->setText(description); }

}  // namespace lorvane
