// The invitation's heading, texts, benefit rows and buttons on the card's rounded dark surface.
#include "Lorvane/pages/ImportInvitationCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/SymbolView.h"

namespace lorvane {

namespace {

QLayout* benefit(const QString& symbol, const QString& title, const QString& detail, QRgb accent, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new tamsel::SymbolView(symbol, tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal),
                                          QColor::fromRgb(accent), parent),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(PageText::label(title, tamsel::TextStyle::body, QFont::Medium, SessionColors::brightText, parent, true));
    texts->addWidget(PageText::label(detail, tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, parent, true));
    row->addLayout(texts, 1);
    return row;
}

}  // namespace

ImportInvitationCard::ImportInvitationCard(bool isAuthorized, QWidget* parent) : ImportCardSurface(parent) {
    const QRgb accent = SessionTheme::paletteOf(parent).color().rgb();
    QBoxLayout* layout = column();
    layout->addWidget(new ImportHero(ImportArtState::invitation, this));
    layout->addSpacing(16);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(PageText::label(lorvane::tr("Let’s go"), tamsel::TextStyle::callout, QFont::Medium, accent, this));
    heading->addWidget(PageText::label(lorvane::tr("Bring your library into Lorvane"), tamsel::TextStyle::largeTitle,
                                       QFont::DemiBold, SessionColors::brightText, this, true));
    layout->addLayout(heading);
    layout->addSpacing(8);
    layout->addWidget(PageText::label(lorvane::tr("Import your songs, albums, artists and playlists from Apple Music to "
                                                  "find them here. It’s optional: Lorvane works without importing."),
                                      tamsel::TextStyle::body, QFont::Normal, SessionColors::mutedText, this, true));
    layout->addSpacing(24);

    auto* benefits = new QHBoxLayout;
    benefits->setSpacing(16);
    benefits->addLayout(benefit(QStringLiteral("list.bullet"), lorvane::tr("Brings in your library’s information"),
                                lorvane::tr("Songs, albums, artists and playlists."), accent, this), 1);
    benefits->addLayout(benefit(QStringLiteral("speaker.slash"), lorvane::tr("Downloads no audio"),
                                lorvane::tr("Apple still plays the music."), accent, this), 1);
    benefits->addLayout(benefit(QStringLiteral("person.crop.circle.badge.checkmark"),
                                lorvane::tr("Leaves your account alone"), lorvane::tr("Your Apple Music stays as it is."),
                                accent, this), 1);
    layout->addLayout(benefits);
    layout->addSpacing(24);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    primary_ = new SessionButton(isAuthorized ? lorvane::tr("Import library") : lorvane::tr("Connect Apple Music"),
                                 SessionButton::Style::action, {.emphasis = SessionStyles::Emphasis::primary}, this);
    notNow_ = new SessionButton(lorvane::tr("Not now"), SessionButton::Style::quiet, {}, this);
    notNow_->setMinimumHeight(32);
    connect(primary_, &QAbstractButton::clicked, this, &ImportInvitationCard::primaryRequested);
    connect(notNow_, &QAbstractButton::clicked, this, &ImportInvitationCard::notNowRequested);
    buttons->addWidget(primary_);
    buttons->addWidget(notNow_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addSpacing(16);

    if (isAuthorized) {
        layout->addWidget(PageText::label(lorvane::tr("You can import later in Settings."), tamsel::TextStyle::callout,
                                          QFont::Normal, SessionColors::mutedText, this, true));
    } else {
        auto* note = new QVBoxLayout;
        note->setSpacing(4);
        note->addWidget(PageText::label(lorvane::tr("Allow access to browse your library and play music. Playback "
                                                    "requires an active Apple Music subscription."),
                                        tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, this, true));
        note->addWidget(PageText::label(lorvane::tr("Lorvane is independent of Apple."), tamsel::TextStyle::callout,
                                        QFont::Normal, SessionColors::mutedText, this, true));
        layout->addLayout(note);
    }
}

}  // namespace lorvane
