// The notice's line and failure block.
#include "Lorvane/pages/PageLoadNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/CappedBoxLayout.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/SymbolView.h"


#include <algorithm>
#include <cmath>

namespace lorvane {

PageLoadNotice::PageLoadNotice(PageClock clock, QWidget* parent) : QWidget(parent), clock_(clock) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    FontFollower::follow(this, [this] { fitGlyph(); });
    hide();
}

void PageLoadNotice::setLoad(const PageLoad& load) {
    const PageLoadNoticeState state = PageLoadNoticeState::of(load);
    if (built_ && state == state_) return;
    state_ = state;
    built_ = true;
    rebuild();
}

// The glyph and its slot grow with the notice's text, as its sizes are at the default text size.
void PageLoadNotice::fitGlyph() {
    if (glyphSlot_ == nullptr) return;
    const double scale = TextScale::of(*this);
    const int slot = int(std::lround(24 * scale));
    glyphSlot_->setFixedWidth(slot);
    // The failure's button stands under its sentence, past the glyph and the gap after it.
    if (buttonIndent_ != nullptr) buttonIndent_->setContentsMargins(slot + 8, 0, 0, 0);
    if (glyph_ == nullptr) return;
    glyph_->setSymbolFont(TextScale::grown(glyphFont_, scale));
}

void PageLoadNotice::rebuild() {
    QLayout* layout = this->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    text_ = nullptr;
    retry_ = nullptr;
    glyphSlot_ = nullptr;
    glyph_ = nullptr;
    buttonIndent_ = nullptr;
    setVisible(state_.form != PageLoadNoticeState::Form::none);
    if (state_.form == PageLoadNoticeState::Form::none) return;

    const bool failure = state_.form == PageLoadNoticeState::Form::failure;
    auto* row = new QWidget(this);
    row->setMaximumWidth(560);
    auto* rowLayout = new CappedBoxLayout(QBoxLayout::LeftToRight, row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    // The glyph and the text stand on one baseline: both are top-aligned in one group, the glyph
    // as tall as a line of the text, so the glyph keeps to the first line when the text wraps.
    auto* lead = new QWidget(row);
    auto* leadLayout = new QHBoxLayout(lead);
    leadLayout->setContentsMargins(0, 0, 0, 0);
    leadLayout->setSpacing(8);
    auto* glyphSlot = new QWidget(lead);
    glyphSlot_ = glyphSlot;
    auto* glyphLayout = new QHBoxLayout(glyphSlot);
    glyphLayout->setContentsMargins(0, 0, 0, 0);
    if (state_.busy) {
        glyphLayout->addWidget(new PageLoadIndicator(clock_, glyphSlot), 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        const QColor color = failure ? QColor(244, 119, 53) : SessionColors::opaque(SessionColors::mutedText);
        const QFont font = failure ? tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Bold)
                                   : tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal);
        glyphFont_ = font;
        glyph_ = new tamsel::SymbolView(state_.symbol, font, color, glyphSlot);
        glyphLayout->addWidget(glyph_, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    fitGlyph();
    leadLayout->addWidget(glyphSlot, 0, state_.busy ? Qt::AlignVCenter : Qt::AlignTop);
    text_ = failure ? PageText::label(state_.text, tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText,
                                      lead, true)
                    : PageText::label(state_.text, tamsel::TextStyle::callout, QFont::Normal,
                                      SessionColors::mutedText, lead, true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    leadLayout->addWidget(text_, 1, state_.busy ? Qt::AlignVCenter : Qt::AlignTop);
    // The line is centred in its least height, the link on the same centre; the failure's text
    // starts at the top, where its button's indent lines up under it.
    rowLayout->addWidget(lead, 0, failure ? Qt::AlignTop : Qt::AlignVCenter);
    if (!failure && state_.retryTitle) {
        SessionButton::Options options;
        options.accentText = true;
        auto* link = new SessionButton(*state_.retryTitle, SessionButton::Style::textLink, options, row);
        link->setFont(tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal));
        link->setMinimumHeight(28);
        connect(link, &QAbstractButton::clicked, this, &PageLoadNotice::retryRequested);
        rowLayout->addWidget(link, 0, Qt::AlignVCenter);
        retry_ = link;
    }
    rowLayout->addStretch(1);
    if (!failure) row->setMinimumHeight(32);
    layout->addWidget(row);
    // Shown now, not on the turn after being added to a shown notice: the notice takes its
    // height in the turn it changes, and nothing under it moves a frame later.
    row->show();
    if (failure && state_.retryTitle) {
        auto* buttonRow = new QWidget(this);
        auto* buttonLayout = new QHBoxLayout(buttonRow);
        buttonLayout->setContentsMargins(32, 0, 0, 0);
        auto* button = new SessionButton(*state_.retryTitle, SessionButton::Style::action, {}, buttonRow);
        connect(button, &QAbstractButton::clicked, this, &PageLoadNotice::retryRequested);
        buttonLayout->addWidget(button);
        buttonLayout->addStretch(1);
        buttonIndent_ = buttonLayout;
        fitGlyph();
        layout->addWidget(buttonRow);
        buttonRow->show();
        retry_ = button;
    }
}

}  // namespace lorvane
