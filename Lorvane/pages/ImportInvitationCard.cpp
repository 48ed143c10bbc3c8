// The invitation's heading, texts, benefit rows and buttons on the card's rounded dark surface.
#include "Lorvane/pages/ImportInvitationCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "Lorvane/pages/FirstFitLayout.h"
#include "Lorvane/pages/ImportArt.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/SymbolTextScale.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/SymbolView.h"

namespace lorvane {

namespace {

// Builds the invitation card from top to bottom in the surface's column and keeps its benefit rows
// readable as width and font change. The constructor makes every widget once; setAuthorized then
// only swaps the primary button's text and shows one of two notes. A resize or a font change leads
// to arrangeBenefits, which measures the symbols and labels gathered while the rows were built and
// turns the benefits into a row or a column. Button clicks leave the card as its own signals.
constexpr int benefitSpacing = 16;
constexpr int symbolSpacing = 8;

// Builds one benefit and returns its layout, which has no parent until the caller adds it. The
// widgets belong to the given parent; the two lists only point at them, so that the card can
// measure them later.
QLayout* benefit(const QString& symbol, const QString& title, const QString& detail, QRgb accent, QWidget* parent,
                 std::vector<QWidget*>& symbols, std::vector<QLabel*>& texts) {
    auto* row = new QHBoxLayout;
    row->setSpacing(symbolSpacing);
    auto* glyph = new tamsel::SymbolView(symbol, tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal),
                                         QColor::fromRgb(accent), parent);
    // Without the top alignment the symbol would be centred against the whole block of text and
    // drift from the title as the detail wraps.
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel* titleLabel =
        PageText::label(title, tamsel::TextStyle::body, QFont::Medium, SessionColors::brightText, parent, true);
    QLabel* detailLabel =
        PageText::label(detail, tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, parent, true);
    lines->addWidget(titleLabel);
    lines->addWidget(detailLabel);
    // A benefit of fewer lines than its neighbours keeps its title on their top line.
    lines->addStretch(1);
    row->addLayout(lines, 1);
    SymbolTextScale::follow(glyph, titleLabel, tamsel::TextStyle::body, QFont::Normal);
    symbols.push_back(glyph);
    texts.push_back(titleLabel);
    texts.push_back(detailLabel);
    return row;
}

// The widest word of a label's text in its font.
int longestWord(const QLabel& label) {
    int longest = 0;
    // Wrapping can break at spaces, so the widest single word is the least width that cuts
    // nothing. An empty text gives 0.
    for (const QString& word : label.text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        longest = std::max(longest, label.fontMetrics().horizontalAdvance(word));
    }
    return longest;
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
    benefits->setSpacing(benefitSpacing);
    // The three benefits share the same stretch, 1, so in a row they get equal widths;
    // arrangeBenefits counts on that when it divides the width by their number.
    benefits->addLayout(benefit(QStringLiteral("list.bullet"), lorvane::tr("Brings in your library’s information"),
                                lorvane::tr("Songs, albums, artists and playlists."), accent, this, benefitSymbols_,
                                benefitTexts_),
                        1);
    benefits->addLayout(benefit(QStringLiteral("speaker.slash"), lorvane::tr("Downloads no audio"),
                                lorvane::tr("Apple still plays the music."), accent, this, benefitSymbols_,
                                benefitTexts_),
                        1);
    benefits->addLayout(benefit(QStringLiteral("person.crop.circle.badge.checkmark"),
                                lorvane::tr("Leaves your account alone"), lorvane::tr("Your Apple Music stays as it is."),
                                accent, this, benefitSymbols_, benefitTexts_),
                        1);
    // Kept as the base type, whose direction can be changed later; the row and the stack are one
    // layout, and no widget is moved between layouts.
    benefits_ = benefits;
    layout->addLayout(benefits);
    layout->addSpacing(24);

    // Side by side while both fit the card's width, else one under the other.
    auto* buttons = new QWidget(this);
    auto* buttonsLayout = new FirstFitLayout({.across = 16, .down = 8}, buttons);
    // Starts without a text, which setAuthorized gives it at the end of the constructor.
    primary_ = new SessionButton({}, SessionButton::Style::action, {.emphasis = SessionStyles::Emphasis::primary}, buttons);
    notNow_ = new SessionButton(lorvane::tr("Not now"), SessionButton::Style::quiet, {}, buttons);
    notNow_->setMinimumHeight(32);
    connect(primary_, &QAbstractButton::clicked, this, &ImportInvitationCard::primaryRequested);
    connect(notNow_, &QAbstractButton::clicked, this, &ImportInvitationCard::notNowRequested);
    buttonsLayout->addWidget(primary_);
    buttonsLayout->addWidget(notNow_);
    // A button wider than a narrow card at a large text size must not widen the card's column:
    // its texts would be measured at that width and drawn at the card's, over one another.
    buttons->setMinimumWidth(1);
    layout->addWidget(buttons);
    layout->addSpacing(16);

    later_ = PageText::label(lorvane::tr("You can import later in Settings."), tamsel::TextStyle::callout, QFont::Normal,
                             SessionColors::mutedText, this, true);
    layout->addWidget(later_);
    auto* note = new QVBoxLayout;
    note->setSpacing(4);
    accessNote_ = {PageText::label(lorvane::tr("Allow access to browse your library and play music. Playback "
                                               "requires an active Apple Music subscription."),
                                   tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, this, true),
                   PageText::label(lorvane::tr("Lorvane is independent of Apple."), tamsel::TextStyle::callout,
                                   QFont::Normal, SessionColors::mutedText, this, true)};
    for (QLabel* line : accessNote_) note->addWidget(line);
    layout->addLayout(note);
    // Comes last because it uses the primary button, the later note and the access lines, which
    // must all exist by now.
    setAuthorized(isAuthorized);
}

void ImportInvitationCard::setAuthorized(bool isAuthorized) {
    const QString primary = isAuthorized ? lorvane::tr("Import library") : lorvane::tr("Connect Apple Music");
    primary_->setText(primary);
    // The accessible name is set along with the text, so a screen reader announces the action the
    // button now offers.
    primary_->setAccessibleName(primary);
    // The two notes exclude each other: with access the hint about Settings shows, without it the
    // lines about access.
    later_->setVisible(isAuthorized);
    for (QLabel* line : accessNote_) line->setVisible(!isAuthorized);
}

void ImportInvitationCard::resizeEvent(QResizeEvent* event) {
    ImportCardSurface::resizeEvent(event);
    arrangeBenefits();
}

void ImportInvitationCard::fitToText() {
    // The surface goes first, as it sets the maximum width that the card's own fitting has to live
    // with.
    ImportCardSurface::fitToText();
    arrangeBenefits();
}

void ImportInvitationCard::arrangeBenefits() {
    const int columns = int(benefitSymbols_.size());
    // Before the benefits are built there is nothing to arrange: benefits_ is still null, and the
    // division below would be by zero.
    if (columns == 0) return;
    int symbol = 0;
    // The widest symbol stands for all three, so that one test holds for every column.
    for (const QWidget* glyph : benefitSymbols_) symbol = std::max(symbol, glyph->sizeHint().width());
    int word = 0;
    for (const QLabel* text : benefitTexts_) word = std::max(word, longestWord(*text));
    // Measured from the card and not from the labels, so the result does not depend on the current
    // arrangement and cannot flip back and forth. A card 560 wide with margins of 24 leaves 512.
    const int inner = contentsRect().marginsRemoved(column()->contentsMargins()).width();
    // What one column leaves for text: from 512, two gaps of 16 leave 480, a third is 160, and a
    // symbol 20 wide with its gap of 8 brings it to 132. From here on the name column means this
    // number and hides the method used just above.
    const int column = (inner - (columns - 1) * benefitSpacing) / columns - symbol - symbolSpacing;
    // One word that is too wide in any of the texts stacks all the benefits; a word that fits
    // exactly still allows the row.
    const auto direction = word <= column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // This runs at each resize, so an unchanged direction is left alone and causes no new layout
    // pass.
    if (benefits_->direction() == direction) return;
    benefits_->setDirection(direction);
}

}  // namespace lorvane
