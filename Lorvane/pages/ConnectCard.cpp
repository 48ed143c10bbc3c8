// The connect card's texts and its rounded dark background.
#include "Lorvane/pages/ConnectCard.h"

#include "TamselUI/RoundedFill.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/SymbolView.h"

namespace lorvane {

// Lays out a symbol, a column of three texts and a button in one row, all built once with fixed
// wording, and forwards the button's click as connectRequested. The card keeps no access state of
// its own: the owner acts on the signal and decides when the card is shown. The background is
// painted by the card itself, beneath its child widgets.
ConnectCard::ConnectCard(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    // The symbol's colour is taken from the parent's palette at construction, while the background
    // below has a fixed colour.
    layout->addWidget(new tamsel::SymbolView(QStringLiteral("music.note"),
                                             tamsel::textStyleFont(tamsel::TextStyle::title2, QFont::Normal),
                                             SessionTheme::paletteOf(parent).color(), this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(PageText::label(lorvane::tr("Connect Apple Music"), tamsel::TextStyle::headline, QFont::DemiBold,
                                     SessionColors::brightText, this));
    texts->addWidget(PageText::label(lorvane::tr("Allow access to browse your library and play music. Playback "
                                                 "requires an active Apple Music subscription."),
                                     tamsel::TextStyle::callout, QFont::Normal, 0xD4D5D9, this, true));
    texts->addWidget(PageText::label(lorvane::tr("Lorvane is independent of Apple."), tamsel::TextStyle::callout,
                                     QFont::Normal, SessionColors::mutedText, this));
    // The stretch gives spare width to the texts, so the symbol and the button do not spread.
    layout->addLayout(texts, 1);
    connect_ = new SessionButton(lorvane::tr("Connect"), SessionButton::Style::action,
                                 {.emphasis = SessionStyles::Emphasis::primary}, this);
    connect(connect_, &QAbstractButton::clicked, this, &ConnectCard::connectRequested);
    layout->addWidget(connect_, 0, Qt::AlignVCenter);
}

// Qt paints a widget before its children, so this fill lies behind the texts and the button. It
// covers the whole rectangle, margins included, in the same near-black whatever the palette.
void ConnectCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tamsel::fillRounded(painter, QRectF(rect()), 16, QColor(19, 19, 22));
}

}  // namespace lorvane
