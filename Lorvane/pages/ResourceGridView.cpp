// Painting, hit-testing and the actions of the card grid.
#include "Lorvane/pages/ResourceGridView.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceCardPainter.h"
#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/views/ItemIdentity.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/ScrollReveal.h"
#include "Lorvane/views/SessionTheme.h"
#include "Lorvane/views/ListKeys.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

// Lays a list of resources out as cards in rows of equal height and answers the mouse, the
// keyboard and screen readers from the same arithmetic of card width, row height and scroll
// offset. A change of the list arrives as a signal of the actions, schedules a refresh of the
// model, and the model's signals then measure and repaint the grid. Until that refresh the model
// and the source may count differently, so drawing, clicks and keys stay below readableCount. Row
// heights are remembered by card width and have to be forgotten when the list or the font changes.
ResourceGridView::ResourceGridView(Parts parts, QWidget* parent)
    : QWidget(parent),
      source_(parts.source),
      actions_(parts.actions),
      artwork_(parts.artwork),
      sharedCase_(parts.caseImage),
      model_([this] { return source_.shape(); },
             [this](int row, int role) -> QVariant {
                 const MusicResource& resource = source_.resource(row);
                 switch (role) {
                     case Qt::DisplayRole:
                     case Qt::AccessibleTextRole: return QString::fromStdString(resource.title);
                     case Qt::ToolTipRole: return QString::fromStdString(resource.title).toHtmlEscaped();
                     default: return {};
                 }
             }),
      fontLayout_(ResourceCardLayout::of(*this)),
      layout_(fontLayout_),
      cardHeight_(layout_.cardWidth() + layout_.captionGap() + layout_.minimumCaption()) {
    // Has to come before the first measureCards at the end of the constructor, which reads
    // captions_ and may store a height in it.
    if (parts.captions != nullptr) captions_ = parts.captions;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    ringsItsCurrentItem(*this, *this);
    setProperty(ownsArrowKeysProperty, true);
    setAccessibleName(lorvane::tr("Cards"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&actions_, &ResourceCardActions::changed, this, [this] { refreshes_.schedule(); });
    auto changed = [this] {
        // The kept captions stay: each is checked against its card's resource when drawn.
        hovered_ = pressed_ = -1;
        // Runs once the model has its new rows, because readableCount takes the smaller of the old
        // and new counts before that.
        followCurrent();
        // Cleared first, or measureCards would find the old list's height under the same card
        // width.
        measured_.clear();
        measureCards();
        updateGeometry();
        update();
        PaintedItemsAccessible::itemsChanged(this);
    };
    // A reset also drops the pictures. Inserted or removed rows leave them, since a picture is
    // asked for by artwork URL and width, not by row.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this, changed] {
        pictures_.clear();
        changed();
    });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, changed);
    measureCards();
}

void ResourceGridView::measureCards() { cardHeight_ = measuredHeight(layout_); }

int ResourceGridView::measuredHeight(const ResourceCardLayout& layout) const {
    const auto found = measured_.find(layout.cardWidth());
    if (found != measured_.end()) return found->second;
    // Only a whole list is kept for the next grid: between a change and its refresh the model counts
    // other rows than the list has.
    const RevisionListModel::Shape list = source_.shape();
    const bool whole = list.count == model_.rowCount();
    const std::optional<int> kept = whole ? captions_->cardHeight(list, layout) : std::nullopt;
    const int height = kept ? *kept : layout.cardHeight(readableCount(), [this](int row) -> const MusicResource& {
        return source_.resource(row);
    });
    if (whole && !kept) captions_->keepCardHeight(list, layout, height);
    // A height read from a list caught between change and refresh is stored here too, but the
    // handler of the model's change clears this map.
    measured_.emplace(layout.cardWidth(), height);
    return height;
}

void ResourceGridView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    // A new font measures the captions again, even at the same text scale.
    measured_.clear();
    fontLayout_ = ResourceCardLayout::of(*this);
    fitLayout();
}

void ResourceGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLayout();
}

void ResourceGridView::fitLayout() {
    // Fitted from fontLayout_, not from the last fitted layout, so the result depends on the font
    // and the present width and not on the widths passed through on the way.
    const ResourceCardLayout layout = fontLayout_.fitting(width());
    if (layout == layout_) return;
    layout_ = layout;
    // The pictures and the grid's own case image were made for the old card width.
    pictures_.clear();
    caseImage_ = {};
    measureCards();
    updateGeometry();
    update();
}

void ResourceGridView::refresh() {
    // A change of the list paints the grid again (see the model's signals); cards show nothing else
    // that changes.
    model_.refresh();
}

void ResourceGridView::setWindowed(bool windowed) {
    windowed_ = windowed;
    QSizePolicy policy = sizePolicy();
    // The size policy and hasHeightForWidth, which reads windowed_, have to tell layouts the same
    // thing. A windowed grid does not ask for its full height; its owner gets that from
    // contentHeight and moves the cards with setScrollOffset.
    policy.setHeightForWidth(!windowed);
    setSizePolicy(policy);
    updateGeometry();
}

int ResourceGridView::contentHeight(int width) { return heightForWidth(width); }

int ResourceGridView::heightForWidth(int width) const {
    const ResourceCardLayout fitted = fontLayout_.fitting(width);
    // Takes cardHeight_ and not the remembered measure, because growForShownCaptions may have made
    // the rows taller since.
    if (fitted == layout_) return layout_.contentHeight(model_.rowCount(), width, cardHeight_);
    // Asked about a width the cards are not fitted to yet: their captions wrap there.
    return fitted.contentHeight(model_.rowCount(), width, measuredHeight(fitted));
}

QSize ResourceGridView::sizeHint() const {
    // Four cards and the three gaps between them: cards of 160 with gaps of 16 give 688.
    const int width = fontLayout_.cardWidth() * 4 + fontLayout_.gap() * 3;
    return {width, heightForWidth(width)};
}

void ResourceGridView::setScrollOffset(int offset) {
    // Only the top is bounded here. An offset past the end leaves paintEvent without an index
    // below the count, and it draws no cards.
    offset = std::max(0, offset);
    if (offset == offset_) return;
    offset_ = offset;
    // The cards move while the pointer stands still, so the hovered index no longer names the card
    // under it; the next mouse move finds the right one.
    setHovered(-1);
    update();
}

int ResourceGridView::readableCount() const {
    // Between a change of the list and the refresh that follows it the item model still counts
    // the old rows: a paint or a click then reads no further than the list now goes.
    return std::min(model_.rowCount(), source_.shape().count);
}

QRect ResourceGridView::cardRect(int index) const {
    // The layout counts from the top of the whole list and the widget from the offset: with an
    // offset of 300, a card at 500 in the list stands at 200. indexAt adds the offset back.
    return layout_.cardRect(index, width(), cardHeight_).translated(0, -offset_);
}

int ResourceGridView::indexAt(const QPoint& point) const {
    const int perRow = layout_.columns(width());
    const int y = point.y() + offset_;
    if (point.x() < 0 || y < 0) return -1;
    // Each column and row is taken together with the gap after it. With cards 160 by 220, gaps of
    // 16 and four columns, the point 200, 250 at offset 0 gives column 200 / 176 = 1 and row 250 /
    // 236 = 1, so index 5. A point at x 170 gives column 0 but lies in the gap, which the last
    // test turns into -1.
    const int column = point.x() / (layout_.cardWidth() + layout_.gap());
    const int row = y / (cardHeight_ + layout_.gap());
    if (column >= perRow) return -1;
    const int index = row * perRow + column;
    if (index >= readableCount()) return -1;
    // The gaps between cards are no card's.
    return cardRect(index).contains(point) ? index : -1;
}

const QImage* ResourceGridView::artworkFor(const MusicResource& resource) {
    return pictures_.picture(resource.artworkURL, layout_.cardWidth());
}

// The case the owner drew ahead serves while it is at the cards' size and the screen's ratio; else
// the grid draws its own once.
const QImage* ResourceGridView::caseImage() {
    const double ratio = devicePixelRatioF();
    // The width is compared in device pixels, rounded as a whole number: a card 150 wide at a
    // ratio of 1.25 needs 187.5 and so an image of 188.
    const auto fits = [this, ratio](const QImage& image) {
        return !image.isNull() && image.devicePixelRatio() == ratio &&
               image.width() == int(std::lround(layout_.cardWidth() * ratio));
    };
    if (sharedCase_ != nullptr && fits(*sharedCase_)) return sharedCase_;
    // Checked at each paint, so a grid moved to a screen with another pixel ratio draws its case
    // again. The returned pointer is to the member and holds its picture until the next such
    // change.
    if (!fits(caseImage_)) caseImage_ = AlbumCaseOverlay::rendered(layout_.cardWidth(), ratio);
    return &caseImage_;
}

// A card renamed in place, with no new list, can need more lines than the rows were measured
// for: the rows grow before they are drawn, so no caption runs into the row below.
void ResourceGridView::growForShownCaptions(const QRect& area) {
    const int count = readableCount();
    const int perRow = layout_.columns(width());
    const int step = cardHeight_ + layout_.gap();
    const int first = std::max(0, (area.top() + offset_) / step) * perRow;
    // One past the last card touched by the area. With a step of 236, an offset of 300, four
    // columns and an area from 0 to 499, the rows run from 300 / 236 = 1 to 799 / 236 = 3, so the
    // cards are 4 to 15.
    const int last = std::min(count, ((area.bottom() + offset_) / step + 1) * perRow);
    const QLocale locale = this->locale();
    // Starting from the present height means rows can only grow here; they get shorter again
    // through measureCards.
    int needed = cardHeight_;
    for (int index = first; index < last; ++index) {
        const int caption = captions_->of(source_.resource(index), locale, layout_).height();
        needed = std::max(needed, layout_.cardWidth() + layout_.captionGap() + caption);
    }
    if (needed == cardHeight_) return;
    cardHeight_ = needed;
    updateGeometry();
}

void ResourceGridView::paintEvent(QPaintEvent* event) {
    // Comes before anything else because it can change cardHeight_, from which the rows and card
    // rectangles below are worked out.
    growForShownCaptions(event->rect());
    QPainter painter(this);
    painter.setClipRect(event->rect());
    const int count = readableCount();
    const int perRow = layout_.columns(width());
    const int firstRow = std::max(0, (event->rect().top() + offset_) / (cardHeight_ + layout_.gap()));
    const int lastRow = (event->rect().bottom() + offset_) / (cardHeight_ + layout_.gap());
    lastPainted_ = 0;
    const QImage* caseImage = this->caseImage();
    tamsel::PaintCache* const symbols = tamsel::PaintCache::of(this);
    const QLocale locale = this->locale();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const int index = row * perRow + column;
            // Ends the last, partly filled row. Any later row starts past the count as well and
            // stops at its first column.
            if (index >= count) break;
            const MusicResource& resource = source_.resource(index);
            ResourceCardPainter::paint(painter, symbols, layout_, cardRect(index), resource,
                                       captions_->of(resource, locale, layout_),
                                       artworkFor(resource), index == hovered_, caseImage,
                                       actions_.placeholderSymbol(resource));
            // The ring depends on focus as well as on the index, which is why focusInEvent and
            // focusOutEvent repaint the current card.
            if (index == current_ && hasFocus()) {
                ResourceCardPainter::paintFocus(painter, cardRect(index), SessionTheme::paletteOf(this).color(),
                                                resource.id.kind == ResourceKind::artist);
            }
            ++lastPainted_;
        }
    }
}

// Repaints just the card left and the card entered, so moving the pointer over a long grid stays
// cheap.
void ResourceGridView::setHovered(int index) {
    if (index == hovered_) return;
    if (hovered_ >= 0) update(cardRect(hovered_));
    hovered_ = index;
    if (hovered_ >= 0) {
        update(cardRect(hovered_));
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
        setToolTip({});
    }
}

void ResourceGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    setHovered(indexAt(point));
    if (hovered_ >= 0) {
        const MusicResource& resource = source_.resource(hovered_);
        // Set on each move and not only on a change of card, because the text depends on where in
        // the card the pointer is.
        setToolTip(ResourceCardPainter::toolTipAt(layout_, cardRect(hovered_), resource,
                                                  captions_->of(resource, locale(), layout_), point));
    }
}

void ResourceGridView::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void ResourceGridView::mousePressEvent(QMouseEvent* event) {
    // Another button pressed in between cancels the click: after a left press on card 3 and then a
    // right press, pressed_ is -1 and the left release opens nothing.
    pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
}

void ResourceGridView::mouseReleaseEvent(QMouseEvent* event) {
    const int index = pressed_;
    // Forgotten before the checks, so a release that opens nothing, such as one dragged off its
    // card, leaves no press behind.
    pressed_ = -1;
    if (index < 0 || event->button() != Qt::LeftButton || indexAt(event->position().toPoint()) != index) return;
    setCurrentIndex(index);
    open(index);
}

void ResourceGridView::open(int index) {
    // Return may call this with current_ at -1, and a kept index may lie past a list that has just
    // become shorter.
    if (index < 0 || index >= readableCount()) return;
    // Copied: opening changes the list the card is read from.
    const MusicResource resource = source_.resource(index);
    actions_.open(resource);
}

void ResourceGridView::contextMenuEvent(QContextMenuEvent* event) {
    // Opened from the keyboard, the menu belongs to the current card and stands at its centre,
    // wherever the pointer is. With the mouse it belongs to the card under the pointer, and the
    // current card does not change.
    if (event->reason() != QContextMenuEvent::Mouse) {
        if (current_ < 0 || current_ >= readableCount()) return;
        showMenu(current_, mapToGlobal(cardRect(current_).center()));
        return;
    }
    showMenu(indexAt(event->pos()), event->globalPos());
}

void ResourceGridView::showMenu(int index, const QPoint& globalPosition) {
    if (index < 0 || index >= readableCount() || !actions_.pins()) return;
    // A copy, held by the action below: the list may change while the menu is open, and the choice
    // still has to act on the resource it was opened for.
    const MusicResource resource = source_.resource(index);
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to outlive this call; it deletes itself on closing,
    // or goes with the grid as its child.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool pinned = actions_.isPinned(resource.id);
    QAction* action = menu->addAction(pinned ? lorvane::tr("Unpin") : lorvane::tr("Pin"));
    connect(action, &QAction::triggered, this, [this, resource] { actions_.togglePin(resource); });
    menu->popup(globalPosition);
}

void ResourceGridView::noteCurrent(int index) {
    current_ = index;
    // With -1 the identity stays, so followCurrent can find the card again later. Any other index
    // has to be one the list holds, since it is not checked here.
    if (index >= 0) currentID_ = source_.resource(index).id;
    KeyRegion::identifyCurrent(*this, currentID_ ? ItemIdentity::of(*currentID_) : QString());
}

// Looks for the identity first and falls back on the position. With cards A, B, C, D and C current
// at 2, removing C leaves 2, now D, as the current card while currentID_ still names C; when C
// returns, the search goes back to it. An emptied list gives -1.
void ResourceGridView::followCurrent() {
    const int count = readableCount();
    if (currentID_) {
        if (current_ >= 0 && current_ < count && source_.resource(current_).id == *currentID_) return;
        for (int index = 0; index < count; ++index) {
            if (source_.resource(index).id == *currentID_) {
                current_ = index;
                return;
            }
        }
    }
    // The card that took its place is the keyboard's, else the last.
    current_ = std::min(current_, count - 1);
}

void ResourceGridView::takeCurrent(const QString& identity, QPoint near) {
    const int count = readableCount();
    // An empty identity skips the search and goes straight to the nearest card in view; with no
    // card in view either, the current card stays as it was. Neither way scrolls.
    for (int index = 0; !identity.isEmpty() && index < count; ++index) {
        if (ItemIdentity::of(source_.resource(index).id) == identity) {
            if (current_ >= 0) update(cardRect(current_));
            noteCurrent(index);
            update(cardRect(index));
            return;
        }
    }
    if (const std::optional<int> nearest = nearestInView(near)) {
        if (current_ >= 0) update(cardRect(current_));
        noteCurrent(*nearest);
        update(cardRect(*nearest));
    }
}

void ResourceGridView::setCurrentIndex(int index) {
    // For an empty list the upper bound is -1 too, so the result is -1 for any index.
    index = std::clamp(index, -1, readableCount() - 1);
    if (index == current_) return;
    if (current_ >= 0) update(cardRect(current_));
    noteCurrent(index);
    if (current_ < 0) return;
    update(cardRect(current_));
    // A reveal may change the scroll offset, so rectangles taken earlier no longer hold after
    // this.
    ScrollReveal::reveal(*this, cardRect(current_));
    if (QAccessible::isActive() && hasFocus()) {
        // Screen readers number the children by their place among the cards in view, not in the
        // list: with cards 8 to 15 in view, card 10 is child 2. Asked after the reveal, because a
        // card out of view has no such number.
        const std::vector<int> shown = itemsInView();
        const auto at = std::find(shown.begin(), shown.end(), current_);
        if (at != shown.end()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(int(at - shown.begin()));
            QAccessible::updateAccessibility(&focus);
        }
    }
}

bool ResourceGridView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // A focused grid keeps Space and Return from the window's play/pause action.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && current_ >= 0) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which
            // keyPressEvent turns into opening the card. Without a current card the window's
            // shortcut keeps the key.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ResourceGridView::keyPressEvent(QKeyEvent* event) {
    const int count = readableCount();
    // The keypad modifier is not among those tested, so arrows and Enter that carry it still count
    // as plain.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                                              Qt::ShiftModifier)) == 0;
    if (count == 0 || !plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: open(current_); return;
        default: break;
    }
    const int perRow = layout_.columns(width());
    // A page is the number of whole rows that fit the visible part: 700 high with a step of 236
    // gives two rows, or eight cards at four a row. It is at least one row, so a page key still
    // has somewhere to go in a very low view.
    const int rows = std::max(1, visibleRegion().boundingRect().height() / std::max(1, cardHeight_ + layout_.gap()));
    const auto to = ListKeys::target(event->key(), event->modifiers(),
                                     {.count = count, .current = current_, .perRow = perRow, .perPage = rows * perRow});
    if (!to) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A target that is already the current card still counts as handled, and the key does not go
    // on to the parent.
    if (*to != current_) setCurrentIndex(*to);
}

void ResourceGridView::focusInEvent(QFocusEvent* event) {
    // The keys start on the first card. A press that gave the focus is on its way to the card it
    // aimed at: the first card is not brought into view under it.
    if (current_ < 0 && readableCount() > 0) {
        if (ScrollReveal::follows(event->reason())) {
            setCurrentIndex(0);
        } else {
            noteCurrent(0);
        }
    }
    if (current_ >= 0) update(cardRect(current_));
    QWidget::focusInEvent(event);    // Come back into, it tells the reader the item it kept.
    PaintedItemsAccessible::viewFocused(*this, *this);
}

void ResourceGridView::focusOutEvent(QFocusEvent* event) {
    if (current_ >= 0) update(cardRect(current_));
    QWidget::focusOutEvent(event);
}

std::vector<int> ResourceGridView::itemsInView() const {
    std::vector<int> shown;
    // The visible region is cut by the widgets around the grid, so this holds both for a grid at
    // full height inside a scrolled page and for a windowed one.
    const QRect visible = visibleRegion().boundingRect();
    const int count = readableCount();
    if (visible.isEmpty() || count == 0) return shown;
    const int step = cardHeight_ + layout_.gap();
    const int perRow = layout_.columns(width());
    const int firstRow = std::max(0, (visible.top() + offset_) / step);
    const int lastRow = (visible.bottom() + offset_) / step;
    for (int index = firstRow * perRow; index < std::min(count, (lastRow + 1) * perRow); ++index) {
        // Drops rows of which only the gap below the cards is in view. The order stays that of the
        // list, which the child numbers in setCurrentIndex rely on.
        if (cardRect(index).intersects(visible)) shown.push_back(index);
    }
    return shown;
}

std::optional<QRect> ResourceGridView::currentItemRect() const {
    if (current_ < 0 || current_ >= readableCount()) return std::nullopt;
    return cardRect(current_);
}

std::optional<PaintedItem> ResourceGridView::paintedItem(int index) const {
    if (index < 0 || index >= readableCount()) return std::nullopt;
    const MusicResource& resource = source_.resource(index);
    const QString title = QString::fromStdString(resource.title);
    return PaintedItem{.name = title,
                       .value = QString::fromStdString(resource.subtitle),
                       .help = title,
                       .rect = cardRect(index),
                       .role = QAccessible::Button,
                       .focused = index == current_ && hasFocus()};
}

void ResourceGridView::pressItem(int index, int) {
    // This clamps the index while open refuses one out of range: an index past the end makes the
    // last card current and opens nothing.
    setCurrentIndex(index);
    open(index);
}

}  // namespace lorvane
