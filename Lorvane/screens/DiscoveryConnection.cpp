// The connection label, its details popup and the shared open-page step.
#include "Lorvane/screens/DiscoveryConnection.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Lorvane/pages/PageText.h"
#include "Lorvane/pages/SymbolTextScale.h"
#include "Lorvane/screens/DiscoveryTexts.h"
#include "Lorvane/views/PopupPlacement.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionPointingCursor.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneAsync/Spawn.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

// Opens a resource's page as a spawned task, and shows how a suggestion was reached. A click on
// the label runs showDetails, which builds one details window from the label's suggestion and
// artist, places it under the label and gives it the keys. The window's explore button closes it
// and goes on to openResourcePage. The window is deleted on close, which empties the label's
// QPointer and lets a later click build a new one.
void openResourcePage(DiscoveryParts& parts, const MusicResource& resource) {
    async::spawn(parts.executor, parts.navigation.open(resource));
}

namespace {

QString name(const std::string& text) { return QString::fromStdString(text); }

// A button's text shows an "&" as written instead of taking it for a mnemonic.
QString buttonText(const QString& text) {
    // "A & B" becomes "A && B", which the button paints as "A & B"; undoubled, the "&" would
    // vanish and mark a shortcut.
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

DiscoveryConnectionDetails::DiscoveryConnectionDetails(const DiscoverySuggestion& suggestion,
                                                       const std::optional<MusicResource>& artist,
                                                       std::function<void(const MusicResource&)> explore,
                                                       QWidget* parent)
    : QFrame(parent) {
    setAccessibleName(discoveryString(DiscoveryTextKey::connectionTitle));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // The layout sets the widget's minimum and maximum from its own content, so the height follows
    // the wrapped text.
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    // The two side margins of 16 leave 320 - 32 = 288. Each label is fixed to that, so its text
    // wraps at the width it is really given; a change to the margins must change this too.
    const int textWidth = width - 32;
    auto add = [&](QLabel* label) {
        label->setFixedWidth(textWidth);
        column->addWidget(label);
    };
    add(PageText::label(discoveryString(DiscoveryTextKey::connectionTitle), tamsel::TextStyle::title3, QFont::Medium,
                        SessionColors::brightText, this, true));
    // Names only, never looked up for translation.
    add(PageText::label(name(suggestion.root.artist.name) + QStringLiteral(" \u2192 ") +
                            name(suggestion.candidate.artist.name),
                        tamsel::TextStyle::body, QFont::Normal, SessionColors::brightText, this, true));
    add(PageText::label(discoveryString(DiscoveryTextKey::connectionExplanation), tamsel::TextStyle::body,
                        QFont::Normal, SessionColors::mutedText, this, true));
    if (artist) {
        const QString title = discoveryString(DiscoveryTextKey::exploreArtist, {name(artist->title)});
        explore_ = new SessionButton(buttonText(title), SessionButton::Style::action, {}, this);
        // The reader gets the title with its single "&"; the doubled form is only for painting.
        explore_->setAccessibleName(title);
        // With an empty explore the button is still made but does nothing by itself. showDetails
        // relies on this and connects its own handler through exploreButton.
        if (explore) {
            connect(explore_, &QAbstractButton::clicked, this,
                    [explore = std::move(explore), resource = *artist] { explore(resource); });
        }
        column->addWidget(explore_, 0, Qt::AlignLeading);
    }
    setFixedWidth(width);
}

// A layout without height-for-width answers -1, and its plain size hint then gives the height.
// Otherwise the height is the one the wrapped labels need at the fixed width.
QSize DiscoveryConnectionDetails::sizeHint() const {
    return {width, layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : layout()->sizeHint().height()};
}

void DiscoveryConnectionDetails::paintEvent(QPaintEvent*) {
    // A popup window is opaque: square corners, so nothing unpainted shows at them.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x1C, 0x1D, 0x20));
    painter.setPen(QColor(SessionColors::separatorGrey));
    // A one-pixel outline is drawn on the far side of the rectangle's width and height. At 320
    // wide it would fall on x = 320, outside the pixels 0 to 319, so the rectangle is made one
    // smaller each way.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DiscoveryConnectionDetails::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape in a window of its own closes it. Embedded in another widget, or with a
    // modifier held, the key takes the usual path and can reach the parent.
    if (isWindow() && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The base class sees the event first, since close may start the deletion of this widget. The
// visibility test keeps activation changes before the window shows, or after it has closed, from
// closing it again.
void DiscoveryConnectionDetails::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isWindow() && isVisible() && !isActiveWindow()) close();
}

DiscoveryConnectionLabel::DiscoveryConnectionLabel(DiscoveryParts& parts, DiscoverySuggestion suggestion,
                                                   std::optional<MusicResource> artist, QWidget* parent)
    : QAbstractButton(parent), parts_(parts), suggestion_(std::move(suggestion)), artist_(std::move(artist)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    text_ = PageText::label(discoveryString(DiscoveryTextKey::viaArtist, {name(suggestion_.root.artist.name)}),
                            tamsel::TextStyle::callout, QFont::Normal, SessionColors::mutedText, this, true);
    // The text and the arrow lie on top of the button. Letting the mouse through them sends hover
    // and clicks to the button itself, so the whole row acts as one target.
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text_);
    auto* arrow = new tamsel::SymbolView(QStringLiteral("arrow.turn.up.right"),
                                         tamsel::textStyleFont(tamsel::TextStyle::callout),
                                         QColor(SessionColors::mutedText), this);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The arrow stays unnamed because the button's own accessible name already tells both artists.
    arrow->setAccessibleName({});
    SymbolTextScale::follow(arrow, text_, tamsel::TextStyle::callout, QFont::Normal);
    row->addWidget(arrow);
    row->addStretch(1);
    setMinimumHeight(28);
    setFocusPolicy(Qt::StrongFocus);
    tamsel::WindowFocusRings::showsOwnFocus(this);
    setAccessibleName(discoveryString(DiscoveryTextKey::showConnection, {name(suggestion_.root.artist.name),
                                                                         name(suggestion_.candidate.artist.name)}));
    SessionPointingCursor::install(this);
    connect(this, &QAbstractButton::clicked, this, &DiscoveryConnectionLabel::showDetails);
}

// Takes the width from the row and keeps the height at 28 or more: content 20 high gives 28,
// content 34 high gives 34. The number matches the minimum height set in the constructor.
QSize DiscoveryConnectionLabel::sizeHint() const {
    const QSize content = layout()->sizeHint();
    return {content.width(), std::max(28, content.height())};
}

// The child widgets paint the text and the arrow, so only the focus ring is left to draw. The
// inset of 1 holds the 1.5 wide stroke inside the widget, as the stroke reaches 0.75 beyond its
// path.
void DiscoveryConnectionLabel::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(SessionColors::brightText), 1.5));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}

void DiscoveryConnectionLabel::showDetails() {
    // While a details window exists, another click or a direct call changes nothing.
    if (details_) return;
    DiscoveryParts& parts = parts_;
    // Passed with no explore action, because the click has to close the window before it
    // navigates; that handler is connected below. The label is the parent, so the window goes with
    // it.
    auto* details = new DiscoveryConnectionDetails(suggestion_, artist_, {}, this);
    // A window of the application, not a popup: a popup grabs the keys and stays out of what a
    // screen reader reads. Closed, it hands the keys back to the label's window.
    details->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    details->setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own in the label's values, its scheme's palette and backdrop too.
    tamsel::EnvironmentHost::change(details, [](tamsel::Environment&) {});
    if (SessionButton* button = details->exploreButton()) {
        // The button exists only when artist_ holds a value, so there is one to copy. The handler
        // keeps its own copy and a weak pointer to the window, and needs neither the label's
        // members nor a living window when it runs.
        const MusicResource artist = *artist_;
        QPointer<DiscoveryConnectionDetails> open(details);
        // Closes the popup first; the page then opens through navigation.
        connect(button, &QAbstractButton::clicked, this, [&parts, artist, open] {
            if (open) open->close();
            openResourcePage(parts, artist);
        });
    }
    details_ = details;
    // Sized before it is moved, because the placement is worked out from the window's final size.
    details->adjustSize();
    details->move(PopupPlacement::under(*this, details->size()));
    details->show();
    // The window must become active for its focus widget to receive keys, and for the later loss
    // of activation to close it.
    details->activateWindow();
    QWidget* keys = details->exploreButton();
    if (keys == nullptr) {
        // A plain frame accepts no focus. Without a button it has to take the keys itself, or
        // Escape would not reach its keyPressEvent.
        details->setFocusPolicy(Qt::StrongFocus);
        keys = details;
    }
    keys->setFocus(Qt::PopupFocusReason);
}

}  // namespace lorvane
