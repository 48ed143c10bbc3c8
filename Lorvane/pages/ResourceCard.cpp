// The card widget's painting and actions.
#include "Lorvane/pages/ResourceCard.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceCardPainter.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/views/ItemIdentity.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/ListKeys.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/OneTabStop.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/ScrollReveal.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

// Shows one music resource as a fixed-size card and turns clicks, keys and the context menu into
// calls on the actions object. The layout measured from the widget and the resource give the size;
// the caption is built on first need and dropped when either changes. Artwork is asked for when
// the card is shown, and asked for again after a new URL or layout. The cards of a row find each
// other through a property on the widget that holds them, so navigation keys can move the focus
// among them while the row keeps one Tab stop.
ResourceCard::ResourceCard(MusicResource resource, ResourceCardActions& actions, ArtworkLoader* artwork,
                           QWidget* parent)
    : QWidget(parent),
      resource_(std::move(resource)),
      actions_(actions),
      artwork_(artwork),
      layout_(ResourceCardLayout::of(*this)) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a button is held, and the tooltip could not follow
    // the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    tamsel::WindowFocusRings::showsOwnFocus(this);
    setProperty(ownsArrowKeysProperty, true);
    describe();
}

void ResourceCard::describe() {
    // Known to the keys' owner by its resource: two cards of one title are two items.
    KeyRegion::identify(*this, ItemIdentity::of(resource_.id));
    setAccessibleName(QString::fromStdString(resource_.title));
    setAccessibleDescription(QString::fromStdString(resource_.subtitle));
    setToolTip(QString::fromStdString(resource_.title).toHtmlEscaped());
}

void ResourceCard::setResource(MusicResource resource) {
    // Filling the card with an equal resource costs no repaint, no new caption and no artwork
    // request.
    if (resource == resource_) return;
    // Compared before the move below, which overwrites the old URL.
    const bool newPicture = resource.artworkURL != resource_.artworkURL;
    resource_ = std::move(resource);
    caption_.reset();
    // The height depends on the resource, so the fixed size is set again for each new one.
    setFixedSize(sizeHint());
    describe();
    // With the URL unchanged, as when only the title differs, the picture stays. A hidden card
    // just clears `asked_`, and its next showEvent does the asking.
    if (newPicture) {
        picture_.reset();
        asked_ = false;
        if (isVisible()) askForArtwork();
    }
    update();
}

QSize ResourceCard::sizeHint() const { return {layout_.cardWidth(), layout_.cardHeight(resource_)}; }

void ResourceCard::press() { actions_.open(resource_); }

void ResourceCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    const ResourceCardLayout layout = ResourceCardLayout::of(*this);
    // A font change that measures to an equal layout keeps the caption, the size and the picture.
    if (layout == layout_) return;
    // The text grew or shrank: the card, its artwork and its caption follow it.
    layout_ = layout;
    caption_.reset();
    setFixedSize(sizeHint());
    // The picture was requested for the old card width. It is not reset here, so it goes on
    // showing until the new one arrives; a card that never asked simply asks at the new size when
    // shown.
    if (asked_) {
        asked_ = false;
        if (isVisible()) askForArtwork();
    }
    update();
}

void ResourceCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    askForArtwork();
}

// Runs on every show, but `asked_` lets one request through until setResource or changeEvent
// clears it. An empty answer leaves the flag set, so showing the card again does not repeat the
// request.
void ResourceCard::askForArtwork() {
    if (asked_ || !artwork_) return;
    asked_ = true;
    // The answer may come after the card is deleted, when the QPointer reads null; the URL is
    // copied so it can be compared with the card's current one.
    artwork_->load(resource_.artworkURL, ArtworkGeometry::pixelSize(layout_.cardWidth(), devicePixelRatioF()),
                   [self = QPointer<ResourceCard>(this), url = resource_.artworkURL](std::optional<QImage> image) {
                       // A card filled with another resource meanwhile waits for that one's picture.
                       if (!self || self->resource_.artworkURL != url) return;
                       self->picture_ = std::move(image);
                       self->update();
                   });
}

void ResourceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ResourceCardPainter::paint(painter, tamsel::PaintCache::of(this), layout_, cardRect(), resource_, caption(),
                               picture_ ? &*picture_ : nullptr, hovered_);
    if (hasFocus()) {
        ResourceCardPainter::paintFocus(painter, cardRect(),
                                        SessionTheme::paletteOf(this).color(),
                                        resource_.id.kind == ResourceKind::artist);
    }
}

bool ResourceCard::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // A focused card keeps Space and Return from the window's play/pause action.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which then
            // reaches keyPressEvent.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

namespace {

// Marks the widget whose layout holds a row's cards, each itself or standing in an item widget of
// its own (a card with a line under it), so a card finds its row above its item.
constexpr const char* cardRowProperty = "lorvaneCardRow";

// The row's cards in the order its layout shows them.
std::vector<ResourceCard*> cardsOf(const QWidget& row) {
    std::vector<ResourceCard*> cards;
    QLayout* layout = row.layout();
    if (layout == nullptr) return cards;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* item = layout->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and are passed over.
        if (item == nullptr) continue;
        auto* card = qobject_cast<ResourceCard*>(item);
        if (card == nullptr) card = item->findChild<ResourceCard*>();
        if (card != nullptr) cards.push_back(card);
    }
    return cards;
}

// The widget whose layout holds the card's row: the card's parent, or the row above its item.
QWidget* rowWidget(const ResourceCard& card) {
    for (QWidget* at = card.parentWidget(); at != nullptr && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(cardRowProperty).toBool()) return at;
    }
    // No marked ancestor: the parent stands for the row. It is null for a card without a parent,
    // so callers check.
    return card.parentWidget();
}

}  // namespace

// The result contains this card in every case, alone if its holder's layout does not list it;
// keyPressEvent relies on that for a valid index.
std::vector<ResourceCard*> ResourceCard::row() const {
    QWidget* holder = rowWidget(*this);
    std::vector<ResourceCard*> cards = holder != nullptr ? cardsOf(*holder) : std::vector<ResourceCard*>{};
    if (std::ranges::find(cards, this) == cards.end()) return {const_cast<ResourceCard*>(this)};
    return cards;
}

void ResourceCard::keepOneTabStop(QWidget& row) {
    // For cards inside item widgets, mark the real row before one takes focus. Otherwise rowWidget
    // falls back to the card's parent, and focusInEvent marks that as the row instead.
    row.setProperty(cardRowProperty, true);
    // Without a focused card the stop stays where it was.
    OneTabStop::keep(cardsOf(row), [](const ResourceCard* card) { return card->focusPolicy() == Qt::StrongFocus; });
}

void ResourceCard::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is not tested, so Enter on the keypad counts as plain.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        press();
        return;
    }
    const std::vector<ResourceCard*> cards = row();
    const int at = int(std::ranges::find(cards, this) - cards.begin());
    const QWidget* holder = rowWidget(*this);
    // Whole cards that fit the visible part of the row, spacing not counted: 900 pixels in view
    // and cards 200 wide give 4. The inner max avoids dividing by zero, the outer one keeps a page
    // at one card or more.
    const int shown = std::max(1, (holder != nullptr ? holder->visibleRegion().boundingRect().width() : width()) /
                                      std::max(1, width()));
    const auto to = plain ? ListKeys::target(event->key(), event->modifiers(),
                                             {.count = int(cards.size()), .current = at, .perPage = shown})
                          : std::nullopt;
    if (!to) {
        // The base class ignores the key, so it travels on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    if (ResourceCard* next = cards[std::size_t(*to)]; next != this) {
        // Setting the focus runs the other card's focusInEvent, which moves the Tab stop there.
        // Going from index 2 to 1 counts as Backtab, from 2 to 3 as Tab.
        next->setFocus(*to < at ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        ScrollReveal::reveal(*next, next->rect());
    }
}

void ResourceCard::focusInEvent(QFocusEvent* event) {
    // The row's Tab stop moves with the keyboard: Tab back into the row comes to this card.
    if (QWidget* holder = rowWidget(*this)) keepOneTabStop(*holder);
    if (ScrollReveal::follows(event->reason())) ScrollReveal::reveal(*this, rect());
    update();
    QWidget::focusInEvent(event);
}

void ResourceCard::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void ResourceCard::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ResourceCard::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ResourceCard::mouseMoveEvent(QMouseEvent* event) {
    // The text depends on the spot under the pointer, so each move replaces the tooltip set by
    // describe.
    setToolTip(ResourceCardPainter::toolTipAt(layout_, cardRect(), resource_, caption(), event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

// Shared by painting and tooltips. The reference holds only until `caption_` is reset, which must
// happen whenever the resource or the layout changes.
const ResourceCardCaption& ResourceCard::caption() {
    if (!caption_) caption_ = ResourceCardCaption::of(resource_, locale(), layout_);
    return *caption_;
}

void ResourceCard::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the card opens nothing, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) actions_.open(resource_);
}

void ResourceCard::contextMenuEvent(QContextMenuEvent* event) {
    if (!actions_.pins()) return;
    auto* menu = new QMenu(this);
    // popup returns at once and the menu outlives this call; without the attribute, closed menus
    // would pile up as children of the card.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(actions_.isPinned(resource_.id) ? lorvane::tr("Unpin") : lorvane::tr("Pin"));
    connect(action, &QAction::triggered, this, [this] { actions_.togglePin(resource_); });
    // A menu asked for by keyboard has no pointer position to use, so it opens at the card's
    // centre.
    menu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(rect().center()));
}

}  // namespace lorvane
