// Painting, hit-testing, menus, drags and drops of the sidebar's rows.
#include "Lorvane/sidebar/SidebarListView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QDrag>
#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Lorvane/sidebar/ActivityTrackActions.h"
#include "Lorvane/sidebar/QueueRowMenuState.h"
#include "Lorvane/tracks/ArtworkPainter.h"
#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDragMimeData.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "Lorvane/tracks/TrackActionsMenu.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "LorvaneCore/navigation/PlaylistListDrag.h"
#include "LorvaneCore/navigation/SidebarPlaylistRules.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

namespace {

using Kind = SidebarItem::Kind;
using Part = SidebarRowLayout::Part;


QString plain(const std::string& text) { return QString::fromStdString(text); }

QAction* addItem(QMenu* menu, const QString& text, std::function<void()> run) {
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

void drawElided(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, flags | Qt::TextSingleLine, shown);
}

}  // namespace

QString SidebarListView::playlistMimeType() {
    return QStringLiteral("application/x-org.lorvane.lorvane.playlist-list-entry");
}

SidebarListView::SidebarListView(Parts parts, QWidget* parent) : QAbstractScrollArea(parent), parts_(parts) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Sidebar"));
    connect(&parts_.dragSession, &PlaylistDragSession::playlistIDChanged, this, [this] {
        if (!parts_.dragSession.playlistID() && dropTargetKind_ == DropKind::playlist) {
            dropTarget_ = -1;
            dropTargetKind_ = DropKind::none;
            viewport()->update();
        }
    });
}

void SidebarListView::setItems(std::vector<SidebarItem> items, std::size_t upcomingStart) {
    items_ = std::move(items);
    upcomingStart_ = upcomingStart;
    hovered_ = -1;
    if (pressed_ >= int(items_.size())) pressed_ = -1;
    relayout();
    viewport()->update();
    PaintedItemsAccessible::itemsChanged(this);
}

ContinuationFooterState SidebarListView::footerOf(const SidebarItem& item) const {
    if (item.kind == Kind::stationTail) {
        return ContinuationFooterState::stationTail(parts_.models.playsFromSong(),
                                                    !parts_.models.stationUpcoming().empty());
    }
    return footer_;
}

void SidebarListView::relayout() {
    const double width = viewport()->width();
    offsets_.assign(items_.size() + 1, 0);
    double y = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        offsets_[i] = y;
        const SidebarItem& item = items_[i];
        double height = 0;
        if (item.kind == Kind::footer || item.kind == Kind::stationTail) {
            const ContinuationFooterState footer = footerOf(item);
            height = SidebarRowLayout::height(item, width, footer.title, footer.subtitle.value_or(QString()),
                                              footer.showsRail);
        } else {
            height = SidebarRowLayout::height(item, width, {}, {}, false);
        }
        // The playlists tab sets its Apple Music section 16 points below the local one.
        if (item.kind == Kind::groupHeading && i > 0) height += 16;
        y += height;
    }
    offsets_[items_.size()] = y;
    const int total = int(std::ceil(y));
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(24);
}

QRect SidebarListView::itemRect(int index) const {
    if (index < 0 || index >= int(items_.size())) return {};
    const int scroll = verticalScrollBar()->value();
    double top = offsets_[std::size_t(index)];
    double bottom = offsets_[std::size_t(index) + 1];
    if (items_[std::size_t(index)].kind == Kind::groupHeading && index > 0) top += 16;
    return QRect(0, int(std::lround(top)) - scroll, viewport()->width(), int(std::lround(bottom - top)));
}

int SidebarListView::itemAt(const QPoint& point) const {
    if (items_.empty()) return -1;
    const double y = point.y() + verticalScrollBar()->value();
    if (y < 0 || y >= offsets_.back()) return -1;
    const auto next = std::upper_bound(offsets_.begin(), offsets_.end() - 1, y);
    return int(next - offsets_.begin()) - 1;
}

SidebarRowLayout SidebarListView::layoutOf(int index) const {
    const SidebarItem& item = items_[std::size_t(index)];
    const bool rail = (item.kind == Kind::footer || item.kind == Kind::stationTail) && footerOf(item).showsRail;
    return SidebarRowLayout::compute(item, itemRect(index), rail);
}

void SidebarListView::scrollToItem(int index) {
    const QRect rect = itemRect(index);
    if (rect.top() < 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
    } else if (rect.bottom() > viewport()->height()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() - viewport()->height());
    }
}

const Track* SidebarListView::trackOf(const SidebarItem& item) const {
    if (item.kind != Kind::track) return nullptr;
    switch (item.source) {
    case SidebarItem::Source::queue: {
        const auto& entries = parts_.models.queue().entries;
        const std::size_t at = upcomingStart_ + item.index;
        return at < entries.size() ? &entries[at].track : nullptr;
    }
    case SidebarItem::Source::history: {
        const auto& history = parts_.models.snapshot().history;
        return item.index < history.size() ? &history[item.index].track : nullptr;
    }
    case SidebarItem::Source::preference: {
        const auto& preferences = parts_.models.snapshot().preferences;
        return item.index < preferences.size() ? &preferences[item.index].track : nullptr;
    }
    case SidebarItem::Source::station: return nullptr;
    }
    return nullptr;
}

bool SidebarListView::isSelected(const SidebarItem& item) const {
    switch (item.kind) {
    case Kind::track: return selection_ && item.selection && *selection_ == *item.selection;
    case Kind::localPlaylist: {
        const auto& playlists = parts_.models.snapshot().playlists;
        return item.index < playlists.size() && parts_.models.openPlaylistID() == playlists[item.index].id;
    }
    case Kind::importedPlaylist: {
        const auto& resources = parts_.models.snapshot().libraryResources;
        return item.index < resources.size() && parts_.models.openResourceID() == resources[item.index].id;
    }
    default: return false;
    }
}

bool SidebarListView::isFocusedPlaylist(const SidebarItem& item) const {
    if (!focusedPlaylist_ || !hasFocus()) return false;
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        return *focusedPlaylist_ == SidebarPlaylistFocus::local(snapshot.playlists[item.index].id);
    }
    if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        return *focusedPlaylist_ == SidebarPlaylistFocus::imported(snapshot.libraryResources[item.index].id);
    }
    return false;
}

std::optional<int> SidebarListView::selectedIndex() const {
    if (!selection_) return std::nullopt;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].selection && *items_[i].selection == *selection_) return int(i);
    }
    return std::nullopt;
}

void SidebarListView::setSelection(std::optional<SidebarActivitySelection> selection) {
    if (selection_ == selection) return;
    selection_ = std::move(selection);
    viewport()->update();
}

void SidebarListView::setFocusedPlaylist(std::optional<SidebarPlaylistFocus> focus) {
    if (focusedPlaylist_ == focus) return;
    focusedPlaylist_ = std::move(focus);
    viewport()->update();
}

bool SidebarListView::moveFocus(bool backward) {
    if (!focusedPlaylist_) return false;
    const auto next = SidebarPlaylistRules::moveFocus(focusOrder_, *focusedPlaylist_, backward);
    if (!next) return false;
    setFocusedPlaylist(*next);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SidebarItem& item = items_[i];
        if ((item.kind == Kind::localPlaylist || item.kind == Kind::importedPlaylist) && isFocusedPlaylist(item)) {
            scrollToItem(int(i));
        }
    }
    return true;
}

// --- painting -------------------------------------------------------------------------------

void SidebarListView::paintSurface(QPainter& painter, const QRectF& rect, bool selected, bool hovered, bool focused) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (selected) {
        painter.setBrush(SessionColors::withOpacity(SessionColors::selectionGrey, 0.58));
        painter.drawRoundedRect(rect, 8, 8);
    } else if (hovered) {
        painter.setBrush(SessionColors::withOpacity(SessionColors::hoverGrey, 0.32));
        painter.drawRoundedRect(rect, 8, 8);
    }
    if (focused) {
        painter.setBrush(SessionTheme::paletteOf(this).color());
        painter.drawRoundedRect(QRectF(rect.left() + 4, rect.center().y() - 8, 2, 16), 1, 1);
    }
    painter.restore();
}

void SidebarListView::paintArtwork(QPainter& painter, const QRectF& rect, const std::optional<URL>& url,
                                   const QString& title) {
    const QImage* picture = pictures_.picture(url, int(std::ceil(rect.width())));
    ArtworkPainter::paint(painter, tamsel::PaintCache::of(this), rect, picture, title, {});
}

void SidebarListView::paintFooter(QPainter& painter, const SidebarItem& item, const SidebarRowLayout& layout,
                                  const ContinuationFooterState& footer) {
    const SessionAccentPalette accent = SessionTheme::paletteOf(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!layout.rail.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(SessionColors::glyphGrey));
        for (double y = layout.rail.top() + 1; y <= layout.rail.bottom() - 1; y += 6) {
            painter.drawEllipse(QPointF(layout.rail.center().x(), y), 1, 1);
        }
    }
    const double symbol = 16;
    tamsel::SymbolPainter::paint(
        painter,
        QRectF(layout.artwork.center().x() - symbol / 2, layout.artwork.center().y() - symbol / 2, symbol, symbol),
        QStringLiteral("infinity"), accent.color(), tamsel::PaintCache::of(this));
    const QFont body = SidebarRowLayout::bodyFont();
    const QFont callout = SidebarRowLayout::calloutFont();
    const QFontMetricsF bodyMetrics(body);
    const QRectF titleBounds =
        bodyMetrics.boundingRect(QRectF(0, 0, layout.text.width(), 100000), Qt::TextWordWrap, footer.title);
    double textHeight = titleBounds.height();
    QRectF subtitleBounds;
    if (footer.subtitle) {
        subtitleBounds = QFontMetricsF(callout).boundingRect(QRectF(0, 0, layout.text.width(), 100000),
                                                             Qt::TextWordWrap, *footer.subtitle);
        textHeight += 4 + subtitleBounds.height();
    }
    double y = layout.text.center().y() - textHeight / 2;
    painter.setFont(body);
    painter.setPen(QColor(SessionColors::brightText));
    painter.drawText(QRectF(layout.text.left(), y, layout.text.width(), titleBounds.height()), Qt::TextWordWrap,
                     footer.title);
    if (footer.subtitle) {
        y += titleBounds.height() + 4;
        painter.setFont(callout);
        painter.setPen(QColor(SessionColors::mutedText));
        painter.drawText(QRectF(layout.text.left(), y, layout.text.width(), subtitleBounds.height()), Qt::TextWordWrap,
                         *footer.subtitle);
    }
    if (item.kind == Kind::footer) {
        const bool hovered = hoveredPart_ == Part::toggle;
        const auto emphasis = footer.isOn ? SessionStyles::Emphasis::primary : SessionStyles::Emphasis::secondary;
        painter.setPen(Qt::NoPen);
        painter.setBrush(SessionStyles::actionFill(emphasis, {.hovered = hovered}, accent));
        painter.drawRoundedRect(layout.toggle, 8, 8);
        const SessionBorder border = SessionStyles::actionBorder(emphasis);
        if (border.width > 0) {
            painter.setPen(QPen(border.color, border.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(layout.toggle.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        tamsel::SymbolPainter::paint(
            painter,
            QRectF(layout.toggle.center().x() - symbol / 2, layout.toggle.center().y() - symbol / 2, symbol, symbol),
            QStringLiteral("infinity"), SessionStyles::actionForeground(emphasis, false),
            tamsel::PaintCache::of(this));
    }
    painter.restore();
}

void SidebarListView::paintItem(QPainter& painter, int index, const QRectF& rect) {
    const SidebarItem& item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    const SidebarRowLayout layout = layoutOf(index);
    const bool hovered = hovered_ == index;
    switch (item.kind) {
    case Kind::groupHeading: {
        const QFont title = SidebarRowLayout::calloutFont(QFont::Medium);
        const QRectF line = layout.text.adjusted(0, 0, 0, -8);
        painter.setFont(title);
        painter.setPen(QColor(SessionColors::mutedText));
        const QFontMetricsF metrics(title);
        const double titleWidth = std::min(metrics.horizontalAdvance(item.text), line.width() * 0.8);
        drawElided(painter, QRectF(line.left(), line.top(), titleWidth + 1, line.height()), item.text, title, QColor(SessionColors::mutedText),
                   Qt::AlignLeft | Qt::AlignBottom);
        painter.setFont(SidebarRowLayout::calloutFont());
        painter.setPen(QColor(SessionColors::mutedText));
        const double lineHeight = QFontMetricsF(title).height();
        tamsel::TabularDigits::draw(painter,
                                    QRectF(line.left() + titleWidth + 8, line.bottom() - lineHeight,
                                           line.width() - titleWidth - 8, lineHeight).toRect(),
                                    locale().toString(qlonglong(item.count)));
        break;
    }
    case Kind::note:
        painter.setFont(SidebarRowLayout::calloutFont());
        painter.setPen(QColor(SessionColors::mutedText));
        painter.drawText(layout.text.adjusted(0, item.verticalPadding, 0, -item.verticalPadding),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, item.text);
        break;
    case Kind::moveToEnd:
        painter.setFont(SidebarRowLayout::calloutFont());
        painter.setPen(QColor(SessionColors::glyphGrey));
        painter.drawText(layout.text, Qt::AlignCenter, item.text);
        break;
    case Kind::loadMore: {
        const SessionAccentPalette accent = SessionTheme::paletteOf(this);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SessionStyles::actionFill(SessionStyles::Emphasis::secondary,
                                                   {.hovered = hovered && hoveredPart_ == Part::button}, accent));
        painter.drawRoundedRect(layout.button, 8, 8);
        const SessionBorder border = SessionStyles::actionBorder(SessionStyles::Emphasis::secondary);
        if (border.width > 0) {
            painter.setPen(QPen(border.color, border.width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(layout.button.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        painter.setFont(SidebarRowLayout::bodyFont());
        painter.setPen(SessionStyles::actionForeground(SessionStyles::Emphasis::secondary, false));
        painter.drawText(layout.button, Qt::AlignCenter, item.text);
        painter.restore();
        break;
    }
    case Kind::dayHeader:
        drawElided(painter, layout.text.adjusted(0, 16, 0, -8), item.text, SidebarRowLayout::calloutFont(QFont::Medium),
                   QColor(SessionColors::mutedText));
        break;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: {
        const bool local = item.kind == Kind::localPlaylist;
        QString title;
        std::optional<URL> artwork;
        std::optional<std::size_t> count;
        if (local) {
            if (item.index >= snapshot.playlists.size()) break;
            const LocalPlaylist& playlist = snapshot.playlists[item.index];
            title = plain(playlist.name);
            if (!playlist.entries.empty()) artwork = playlist.entries.front().track.artworkURL;
            count = playlist.entries.size();
        } else {
            if (item.index >= snapshot.libraryResources.size()) break;
            const MusicResource& resource = snapshot.libraryResources[item.index];
            title = plain(resource.title);
            artwork = resource.artworkURL;
        }
        const bool selected = isSelected(item);
        paintSurface(painter, layout.surface, selected, hovered, isFocusedPlaylist(item));
        paintArtwork(painter, layout.artwork, artwork, title);
        QRectF text = layout.text;
        if (count) {
            const QFont digits = SidebarRowLayout::calloutFont();
            const QString number = locale().toString(qulonglong(*count));
            const double width = tamsel::TabularDigits::width(digits, number);
            painter.setFont(digits);
            painter.setPen(QColor(SessionColors::glyphGrey));
            tamsel::TabularDigits::draw(painter, QRectF(text.right() - width, text.top(), width + 1, text.height()).toRect(),
                                        number);
            text.setRight(text.right() - width - 4);
        }
        // At most two lines, the second cut with an ellipsis.
        const QFont body = SidebarRowLayout::bodyFont();
        painter.setFont(body);
        painter.setPen(selected ? QColor(SessionColors::brightText) : QColor(SessionColors::mutedText));
        const QFontMetricsF metrics(body);
        QString shown = title;
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, text.width(), 100000), Qt::TextWordWrap, title);
        if (bounds.height() > 2 * metrics.lineSpacing() + 1) {
            // Trim to the longest prefix that fits in two lines.
            int keep = title.size();
            while (keep > 0 &&
                   metrics.boundingRect(QRectF(0, 0, text.width(), 100000), Qt::TextWordWrap, title.left(keep) + QChar(0x2026))
                           .height() > 2 * metrics.lineSpacing() + 1) {
                --keep;
            }
            shown = title.left(keep) + QChar(0x2026);
        }
        painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, shown);
        break;
    }
    case Kind::track: {
        const Track* track = item.source == SidebarItem::Source::station
                                 ? nullptr
                                 : trackOf(item);
        std::vector<Track> station;
        if (item.source == SidebarItem::Source::station) {
            station = parts_.models.stationUpcoming();
            if (item.index < station.size()) track = &station[item.index];
        }
        if (!track) break;
        const bool selected = isSelected(item);
        paintSurface(painter, layout.surface, selected, hovered, selected && hasFocus());
        const QString title = plain(track->title);
        paintArtwork(painter, layout.artwork, track->artworkURL, title);
        if (hovered && hoveredPart_ == Part::play) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 140));
            painter.drawRoundedRect(layout.artwork, 6, 6);
            tamsel::SymbolPainter::paint(painter, layout.artwork.adjusted(9, 9, -9, -9), QStringLiteral("play.fill"),
                                         QColor(SessionColors::brightText), tamsel::PaintCache::of(this));
            painter.restore();
        }
        const QFont body = SidebarRowLayout::bodyFont();
        const QFont callout = SidebarRowLayout::calloutFont();
        const double titleHeight = QFontMetricsF(body).height();
        const double calloutHeight = QFontMetricsF(callout).height();
        double y = layout.text.top();
        drawElided(painter, QRectF(layout.text.left(), y, layout.text.width(), titleHeight), title, body, QColor(SessionColors::brightText));
        y += titleHeight + 4;
        drawElided(painter, QRectF(layout.text.left(), y, layout.text.width(), calloutHeight), plain(track->artist),
                   callout, QColor(SessionColors::mutedText));
        if (!item.metadata.isEmpty()) {
            y += calloutHeight + 4 + 8;
            drawElided(painter, QRectF(layout.text.left(), y, layout.text.width(), calloutHeight), item.metadata, callout,
                       QColor(SessionColors::glyphGrey));
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (hovered && hoveredPart_ == Part::more) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(SessionStyles::quietFill({.hovered = true}));
            painter.drawRoundedRect(layout.more, 8, 8);
        }
        tamsel::SymbolPainter::paint(painter, layout.more.adjusted(8, 8, -8, -8), QStringLiteral("ellipsis"),
                                     QColor(SessionColors::inactiveIconGrey), tamsel::PaintCache::of(this));
        painter.restore();
        break;
    }
    case Kind::stationHeader: {
        const auto station = parts_.models.playingStation();
        if (!station) break;
        const QString title = plain(station->title);
        paintArtwork(painter, layout.artwork, station->artworkURL, title);
        const QFont body = SidebarRowLayout::bodyFont();
        const double titleHeight = QFontMetricsF(body).height();
        drawElided(painter, QRectF(layout.text.left(), layout.text.top(), layout.text.width(), titleHeight), title, body,
                   QColor(SessionColors::brightText));
        drawElided(painter,
                   QRectF(layout.text.left(), layout.text.top() + titleHeight + 4, layout.text.width(),
                          QFontMetricsF(SidebarRowLayout::calloutFont()).height()),
                   tr("Chosen by Apple"), SidebarRowLayout::calloutFont(), QColor(SessionColors::mutedText));
        break;
    }
    case Kind::footer:
    case Kind::stationTail: paintFooter(painter, item, layout, footerOf(item)); break;
    }
    if (index == dropTarget_) {
        const SessionAccentPalette accent = SessionTheme::paletteOf(this);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (dropTargetKind_ == DropKind::music) {
            painter.setPen(QPen(accent.color(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(layout.surface.adjusted(1, 1, -1, -1), 8, 8);
        } else if (dropTargetKind_ != DropKind::none) {
            painter.fillRect(QRectF(rect.left(), rect.top(), rect.width() - SidebarRowLayout::trailingMargin, 2),
                             accent.color());
        }
        painter.restore();
    }
}

void SidebarListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::TextAntialiasing);
    lastPaintedItems_ = 0;
    if (items_.empty()) return;
    const int first = std::max(0, itemAt(QPoint(0, 0)));
    const int height = viewport()->height();
    for (int i = first; i < int(items_.size()); ++i) {
        const QRect rect = itemRect(i);
        if (rect.top() >= height) break;
        paintItem(painter, i, rect);
        ++lastPaintedItems_;
    }
}

void SidebarListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// --- pointer and keys -------------------------------------------------------------------------

void SidebarListView::mousePressEvent(QMouseEvent* event) {
    pressed_ = itemAt(event->position().toPoint());
    // Kept unrounded: under fractional scaling a rounded press and move could pass the drag
    // distance a tenth of a point early.
    pressPosition_ = event->position();
    dragging_ = false;
    if (event->button() != Qt::LeftButton) pressed_ = -1;
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void SidebarListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (pressed_ >= 0 && !dragging_ && (event->buttons() & Qt::LeftButton) &&
        QLineF(event->position(), pressPosition_).length() >= dragDistance) {
        const SidebarItem& item = items_[std::size_t(pressed_)];
        const bool draggable = item.kind == Kind::localPlaylist ||
                               (item.kind == Kind::track && item.source == SidebarItem::Source::queue);
        if (draggable) {
            dragging_ = true;
            const int index = pressed_;
            pressed_ = -1;
            startDrag(index);
            return;
        }
    }
    const int index = itemAt(point);
    const Part part = index >= 0 ? layoutOf(index).partAt(items_[std::size_t(index)], point) : Part::none;
    if (index != hovered_ || part != hoveredPart_) {
        hovered_ = index;
        hoveredPart_ = part;
        const bool pointing = part == Part::play || part == Part::more || part == Part::toggle || part == Part::button ||
                              (index >= 0 && (items_[std::size_t(index)].kind == Kind::localPlaylist ||
                                              items_[std::size_t(index)].kind == Kind::importedPlaylist));
        viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void SidebarListView::mouseReleaseEvent(QMouseEvent* event) {
    const int index = pressed_;
    pressed_ = -1;
    if (dragging_ || index < 0 || event->button() != Qt::LeftButton) return;
    if (itemAt(event->position().toPoint()) != index) return;
    const SidebarItem& item = items_[std::size_t(index)];
    const Part part = layoutOf(index).partAt(item, event->position());
    switch (part) {
    case Part::play: play(index); return;
    case Part::more: showMenu(index, viewport()->mapToGlobal(layoutOf(index).more.bottomLeft().toPoint())); return;
    case Part::toggle: parts_.models.setContinuesWithStation(!footer_.isOn); return;
    case Part::button: emit loadMoreRequested(); return;
    case Part::row: activate(index); return;
    case Part::none: return;
    }
}

void SidebarListView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    hovered_ = -1;
    hoveredPart_ = Part::none;
    viewport()->update();
}

void SidebarListView::activate(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        const UUID id = snapshot.playlists[item.index].id;
        setFocusedPlaylist(SidebarPlaylistFocus::local(id));
        parts_.models.openPlaylist(id);
    } else if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        const MusicResource resource = snapshot.libraryResources[item.index];
        setFocusedPlaylist(SidebarPlaylistFocus::imported(resource.id));
        parts_.models.openResource(resource);
    } else if (item.kind == Kind::track && item.selection) {
        setSelection(item.selection);
        setFocus(Qt::OtherFocusReason);
    }
}

void SidebarListView::play(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    if (item.kind != Kind::track) return;
    switch (item.source) {
    case SidebarItem::Source::queue: {
        if (const auto& entries = parts_.models.queue().entries; upcomingStart_ + item.index < entries.size()) {
            parts_.models.playEntry(entries[upcomingStart_ + item.index].id);
        }
        return;
    }
    case SidebarItem::Source::station: parts_.models.skipStation(int(item.index) + 1); return;
    case SidebarItem::Source::history:
    case SidebarItem::Source::preference:
        if (const Track* track = trackOf(item)) parts_.models.playTrack(Track(*track));
        return;
    }
}

QMenu* SidebarListView::menuFor(int index) {
    if (index < 0 || index >= int(items_.size())) return nullptr;
    const SidebarItem& item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        const LocalPlaylist playlist = snapshot.playlists[item.index];
        const UUID id = playlist.id;
        SidebarModels& models = parts_.models;
        auto step = [&models, id](int offset) {
            if (const auto move = SidebarPlaylistRules::stepPlaylist(models.snapshot().playlists, id, offset)) {
                models.movePlaylist(move->playlistID, move->before);
            }
        };
        QAction* up = addItem(menu, tr("Move up"), [step] { step(-1); });
        up->setEnabled(item.index > 0);
        QAction* down = addItem(menu, tr("Move down"), [step] { step(+1); });
        down->setEnabled(item.index + 1 < snapshot.playlists.size());
        menu->addSeparator();
        addItem(menu, tr("Rename"), [this, playlist] { emit renameRequested(playlist); });
        addItem(menu, tr("Delete"), [this, playlist] { emit deleteRequested(playlist); });
        return menu;
    }
    std::optional<Track> track;
    if (item.kind == Kind::track) {
        if (item.source == SidebarItem::Source::station) {
            const std::vector<Track> upcoming = parts_.models.stationUpcoming();
            if (item.index < upcoming.size()) track = upcoming[item.index];
        } else if (const Track* found = trackOf(item)) {
            track = *found;
        }
    }
    if (!track) {
        delete menu;
        return nullptr;
    }
    if (item.source == SidebarItem::Source::queue) {
        const auto& entries = parts_.models.queue().entries;
        if (upcomingStart_ + item.index >= entries.size()) {
            delete menu;
            return nullptr;
        }
        const std::size_t upcoming = entries.size() - std::min(upcomingStart_, entries.size());
        const QueueRowMenuState state = QueueRowMenuState::of(item.index, upcoming);
        const UUID entryID = entries[upcomingStart_ + item.index].id;
        SidebarModels& models = parts_.models;
        // The queue is read again when the item runs: the drawn neighbours may be gone by then.
        auto move = [&models, entryID](bool up) {
            if (const auto target = QueueRowMenuState::move(models.queue(), entryID, up)) {
                models.moveEntry(target->entryID, target->before);
            }
        };
        addItem(menu, tr("Move up"), [move] { move(true); })->setEnabled(state.canMoveUp);
        addItem(menu, tr("Move down"), [move] { move(false); })->setEnabled(state.canMoveDown);
        addItem(menu, tr("Remove from queue"), [&models, entryID] { models.removeEntry(entryID); });
        menu->addSeparator();
    }
    ActivityTrackActions::fill(*menu, *track, parts_.rows);
    return menu;
}

void SidebarListView::showMenu(int index, const QPoint& globalPosition) {
    if (QMenu* menu = menuFor(index)) menu->popup(globalPosition);
}

void SidebarListView::contextMenuEvent(QContextMenuEvent* event) {
    int index = -1;
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = itemAt(event->pos());
        if (index >= 0 && items_[std::size_t(index)].kind == Kind::track) activate(index);
    } else if (const auto selected = selectedIndex()) {
        index = *selected;
    }
    if (index >= 0) showMenu(index, event->globalPos());
}

void SidebarListView::keyPressEvent(QKeyEvent* event) {
    const bool plainKey = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (plainKey && focusedPlaylist_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                                         event->key() == Qt::Key_Space)) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const SidebarItem& item = items_[i];
            if ((item.kind != Kind::localPlaylist && item.kind != Kind::importedPlaylist) || !isFocusedPlaylist(item)) {
                continue;
            }
            if (item.kind == Kind::localPlaylist) {
                if (event->key() == Qt::Key_Space) break;
                // Return opens the playlist, or renames it once its page is open.
                if (isSelected(item)) {
                    emit renameRequested(parts_.models.snapshot().playlists[item.index]);
                } else {
                    activate(int(i));
                }
            } else {
                activate(int(i));
            }
            event->accept();
            return;
        }
    }
    if (plainKey && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (const auto selected = selectedIndex()) {
            activate(*selected);
            if (parts_.rows.canPlay() && !parts_.rows.isPreparing()) play(*selected);
            event->accept();
            return;
        }
    }
    if (plainKey && !(event->modifiers() & Qt::ShiftModifier) && focusedPlaylist_) {
        const bool backward = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up;
        const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        if ((backward || forward) && moveFocus(backward)) {
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool SidebarListView::focusNextPrevChild(bool next) {
    if (focusedPlaylist_ && hasFocus() && moveFocus(!next)) return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// --- tool tips and accessibility ---------------------------------------------------------------

std::optional<Track> SidebarListView::shownTrack(const SidebarItem& item) const {
    if (item.kind != Kind::track) return std::nullopt;
    if (item.source == SidebarItem::Source::station) {
        const std::vector<Track> upcoming = parts_.models.stationUpcoming();
        if (item.index < upcoming.size()) return upcoming[item.index];
        return std::nullopt;
    }
    if (const Track* track = trackOf(item)) return *track;
    return std::nullopt;
}

QString SidebarListView::playlistTitle(const SidebarItem& item) const {
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        return plain(snapshot.playlists[item.index].name);
    }
    if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        return plain(snapshot.libraryResources[item.index].title);
    }
    return {};
}

QString SidebarListView::toolTipAt(const QPoint& point) const {
    const int index = itemAt(point);
    if (index < 0) return {};
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    const Part part = layout.partAt(item, point);
    if (part == Part::toggle) return ContinuationFooterState::toggleLabel();
    if (item.kind == Kind::localPlaylist || item.kind == Kind::importedPlaylist) return playlistTitle(item);
    if (item.kind == Kind::stationHeader) {
        const auto station = parts_.models.playingStation();
        return station ? plain(station->title) : QString();
    }
    const std::optional<Track> track = shownTrack(item);
    if (!track) return {};
    if (part == Part::more) return format(tr("Actions for %@"), {plain(track->title)});
    // The lines as painted: the title, the credit, then the note 8 points further down.
    const double titleHeight = QFontMetricsF(SidebarRowLayout::bodyFont()).height();
    const double calloutHeight = QFontMetricsF(SidebarRowLayout::calloutFont()).height();
    const double y = point.y() - layout.text.top();
    if (!item.metadata.isEmpty() && y >= titleHeight + 4 + calloutHeight + 4) return item.metadata;
    if (y >= titleHeight + 4 && y < titleHeight + 4 + calloutHeight) return plain(track->artist);
    return plain(track->title);
}

bool SidebarListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Shown as written: a title is never markup.
            QToolTip::showText(help->globalPos(), text.toHtmlEscaped(), viewport(), itemRect(itemAt(help->pos())));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

std::vector<int> SidebarListView::itemsInView() const {
    std::vector<int> shown;
    if (items_.empty()) return shown;
    const int height = viewport()->height();
    for (int i = std::max(0, itemAt(QPoint(0, 0))); i < int(items_.size()); ++i) {
        if (itemRect(i).top() >= height) break;
        shown.push_back(i);
    }
    return shown;
}

std::optional<PaintedItem> SidebarListView::paintedItem(int index) const {
    if (index < 0 || index >= int(items_.size())) return std::nullopt;
    const SidebarItem& item = items_[std::size_t(index)];
    PaintedItem shown{.rect = itemRect(index), .role = QAccessible::StaticText, .pressable = false};
    switch (item.kind) {
    case Kind::groupHeading:
        shown.role = QAccessible::Heading;
        shown.name = item.text;
        shown.value = locale().toString(qlonglong(item.count));
        return shown;
    case Kind::dayHeader:
        shown.role = QAccessible::Heading;
        shown.name = item.text;
        return shown;
    case Kind::note:
    case Kind::moveToEnd: shown.name = item.text; return shown;
    case Kind::loadMore:
        shown.role = QAccessible::Button;
        shown.name = item.text;
        shown.pressable = true;
        return shown;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: {
        const UserSnapshot& snapshot = parts_.models.snapshot();
        shown.role = QAccessible::Button;
        shown.name = playlistTitle(item);
        shown.help = shown.name;
        if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
            shown.value = format(tr("%lld songs"), {locale().toString(qlonglong(snapshot.playlists[item.index].entries.size()))});
        }
        shown.selected = isSelected(item);
        shown.focused = isFocusedPlaylist(item);
        shown.pressable = true;
        return shown;
    }
    case Kind::track: {
        const std::optional<Track> track = shownTrack(item);
        if (!track) return std::nullopt;
        shown.role = QAccessible::ListItem;
        shown.name = plain(track->title);
        shown.value = item.metadata.isEmpty() ? plain(track->artist) : plain(track->artist) + QStringLiteral(", ") + item.metadata;
        shown.help = shown.name;
        shown.selected = isSelected(item);
        shown.focused = shown.selected && hasFocus();
        shown.pressable = true;
        return shown;
    }
    case Kind::stationHeader: {
        const auto station = parts_.models.playingStation();
        if (!station) return std::nullopt;
        shown.name = plain(station->title);
        shown.value = tr("Chosen by Apple");
        shown.help = shown.name;
        return shown;
    }
    case Kind::footer:
    case Kind::stationTail: {
        const ContinuationFooterState footer = footerOf(item);
        shown.name = footer.title;
        shown.value = footer.subtitle.value_or(QString());
        return shown;
    }
    }
    return std::nullopt;
}

int SidebarListView::partCount(int index) const {
    if (index < 0 || index >= int(items_.size())) return 0;
    const Kind kind = items_[std::size_t(index)].kind;
    return kind == Kind::track || kind == Kind::footer ? 1 : 0;
}

std::optional<PaintedItem> SidebarListView::paintedPart(int index, int part) const {
    if (part != 0 || partCount(index) == 0) return std::nullopt;
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    if (item.kind == Kind::footer) {
        const QString label = ContinuationFooterState::toggleLabel();
        return PaintedItem{.name = label, .help = label, .rect = layout.toggle.toAlignedRect(),
                           .role = QAccessible::Button, .checkable = true, .checked = footer_.isOn};
    }
    const std::optional<Track> track = shownTrack(item);
    if (!track) return std::nullopt;
    const QString label = format(tr("Actions for %@"), {plain(track->title)});
    return PaintedItem{.name = label, .help = label, .rect = layout.more.toAlignedRect(), .role = QAccessible::ButtonMenu};
}

void SidebarListView::pressItem(int index, int part) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    if (part == 0 && item.kind == Kind::footer) {
        parts_.models.setContinuesWithStation(!footer_.isOn);
    } else if (part == 0) {
        showMenu(index, viewport()->mapToGlobal(layoutOf(index).more.bottomLeft().toPoint()));
    } else if (item.kind == Kind::loadMore) {
        emit loadMoreRequested();
    } else {
        activate(index);
    }
}

// --- drag and drop ----------------------------------------------------------------------------

void SidebarListView::startDrag(int index) {
    const SidebarItem item = items_[std::size_t(index)];
    if (item.kind == Kind::localPlaylist) {
        const auto& playlists = parts_.models.snapshot().playlists;
        if (item.index >= playlists.size()) return;
        const LocalPlaylist playlist = playlists[item.index];
        auto* data = new QMimeData();
        data->setData(playlistMimeType(),
                      QByteArray::fromStdString(PlaylistListDrag{.version = 1, .playlistID = playlist.id}.encoded()));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // The drag picture: the playlist symbol and its name on one line, at most 240 points wide.
        const QFont body = SidebarRowLayout::bodyFont();
        const QFontMetricsF metrics(body);
        const QString name = metrics.elidedText(plain(playlist.name), Qt::ElideRight, 240 - 24 - 16 - 6);
        const QSizeF size(std::min(240.0, 16 + 6 + metrics.horizontalAdvance(name) + 24) , metrics.height() + 24);
        const double ratio = devicePixelRatioF();
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(0x1C, 0x1D, 0x20));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            tamsel::SymbolPainter::paint(painter, QRectF(12, (size.height() - 16) / 2, 16, 16),
                                         QStringLiteral("music.note.list"), QColor(SessionColors::brightText), nullptr);
            painter.setFont(body);
            painter.setPen(QColor(SessionColors::brightText));
            painter.drawText(QRectF(34, 0, size.width() - 46, size.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        drag->setPixmap(QPixmap::fromImage(image));
        const UUID token = parts_.dragSession.begin(playlist.id);
        parts_.playlistLog.log(LogLevel::notice, "playlist.drag.native.started");
        drag->exec(Qt::MoveAction, Qt::MoveAction);
        parts_.dragSession.finish(token);
        parts_.playlistLog.log(LogLevel::notice, "playlist.drag.native.ended");
        dragging_ = false;
        return;
    }
    if (item.kind == Kind::track && item.source == SidebarItem::Source::queue) {
        const auto& entries = parts_.models.queue().entries;
        if (upcomingStart_ + item.index >= entries.size()) return;
        const QueueEntry entry = entries[upcomingStart_ + item.index];
        auto* drag = new QDrag(this);
        drag->setMimeData(new MusicDragMimeData(MusicDrag::queueEntry(entry.id), parts_.dragLog));
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        dragging_ = false;
    }
}

SidebarListView::DropKind SidebarListView::dropKind(int index, const QMimeData* data) const {
    if (index < 0 || index >= int(items_.size()) || data == nullptr) return DropKind::none;
    const SidebarItem& item = items_[std::size_t(index)];
    const bool playlistRow = item.kind == Kind::localPlaylist;
    if (data->hasFormat(playlistMimeType())) {
        // Only a drag of this list's own, still in flight, may move a playlist.
        if ((playlistRow || item.kind == Kind::moveToEnd) && parts_.dragSession.playlistID()) return DropKind::playlist;
        return DropKind::none;
    }
    if (!data->hasFormat(MusicDragEnvelope::mimeType())) return DropKind::none;
    if (playlistRow) return DropKind::music;
    const bool queueRow = item.kind == Kind::track && item.source == SidebarItem::Source::queue;
    if (queueRow || (item.acceptsMusic && item.kind != Kind::track)) return DropKind::queue;
    return DropKind::none;
}

bool SidebarListView::acceptsDrop(int index, const QMimeData* data) const {
    return dropKind(index, data) != DropKind::none;
}

bool SidebarListView::dropOn(int index, const QMimeData* data) {
    const DropKind kind = dropKind(index, data);
    if (kind == DropKind::none) return false;
    const SidebarItem item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (kind == DropKind::playlist) {
        parts_.playlistLog.log(LogLevel::notice, "playlist.drop.received");
        const std::optional<UUID> live = parts_.dragSession.playlistID();
        std::optional<PlaylistListDrag> record;
        try {
            record = PlaylistListDrag::decode(data->data(playlistMimeType()).toStdString());
        } catch (const std::exception&) {
            record.reset();
        }
        if (!record || !live || record->playlistID != *live) {
            parts_.playlistLog.log(LogLevel::notice, "playlist.drop.invalid");
            return false;
        }
        std::optional<UUID> before;
        if (item.kind == Kind::localPlaylist) {
            if (item.index >= snapshot.playlists.size()) return false;
            before = snapshot.playlists[item.index].id;
        }
        const bool moved = parts_.models.movePlaylist(record->playlistID, before);
        parts_.playlistLog.log(LogLevel::notice, moved ? "playlist.drop.applied" : "playlist.drop.rejected");
        return moved;
    }
    // A playlist row is one drop zone with the playlist list: it logs a music drop in the
    // playlist category, under its own names.
    const bool ontoPlaylist = kind == DropKind::music;
    if (ontoPlaylist) {
        parts_.playlistLog.log(LogLevel::notice, "playlist.drop.received");
        if (!data->hasFormat(MusicDragEnvelope::mimeType())) return false;
    } else if (!MusicDrop::negotiate(data->formats(), 1, parts_.dragLog)) {
        return false;
    }
    const QByteArray bytes = data->data(MusicDragEnvelope::mimeType());
    std::optional<QByteArray> loaded;
    if (!bytes.isEmpty()) loaded = bytes;
    std::function<bool(const MusicDrag&)> receive;
    MusicDropModels& drops = parts_.models.drops();
    if (kind == DropKind::music) {
        if (item.index >= snapshot.playlists.size()) return false;
        const UUID playlistID = snapshot.playlists[item.index].id;
        receive = [&drops, playlistID](const MusicDrag& drag) {
            return MusicDrop::applyToPlaylist(drag, playlistID, std::nullopt, drops);
        };
    } else {
        std::optional<UUID> before;
        if (item.kind == Kind::track) {
            const auto& entries = parts_.models.queue().entries;
            if (upcomingStart_ + item.index >= entries.size()) return false;
            before = entries[upcomingStart_ + item.index].id;
        }
        receive = [&drops, before](const MusicDrag& drag) { return MusicDrop::applyToQueue(drag, before, drops); };
    }
    SidebarModels& models = parts_.models;
    QMetaObject::invokeMethod(
        this,
        [loaded, receive, log = ontoPlaylist ? parts_.playlistLog : parts_.dragLog, ontoPlaylist, &models] {
            MusicDrop::deliver(loaded, receive, [&models](const QString& message) { models.showError(message); }, log,
                               ontoPlaylist ? MusicDrop::playlistRowEvents : MusicDropEvents{});
        },
        Qt::QueuedConnection);
    return true;
}

void SidebarListView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(playlistMimeType()) || event->mimeData()->hasFormat(MusicDragEnvelope::mimeType())) {
        event->acceptProposedAction();
        dragMoveEvent(event);
        return;
    }
    event->ignore();
}

void SidebarListView::dragMoveEvent(QDragMoveEvent* event) {
    const int index = itemAt(event->position().toPoint());
    const DropKind kind = dropKind(index, event->mimeData());
    if (index != dropTarget_ || kind != dropTargetKind_) {
        dropTarget_ = kind == DropKind::none ? -1 : index;
        dropTargetKind_ = kind;
        viewport()->update();
    }
    if (kind == DropKind::none) {
        event->ignore(itemRect(index));
        return;
    }
    event->setDropAction(kind == DropKind::music ? Qt::CopyAction : Qt::MoveAction);
    event->accept(itemRect(index));
}

void SidebarListView::dragLeaveEvent(QDragLeaveEvent* event) {
    dropTarget_ = -1;
    dropTargetKind_ = DropKind::none;
    viewport()->update();
    event->accept();
}

void SidebarListView::dropEvent(QDropEvent* event) {
    const int index = itemAt(event->position().toPoint());
    dropTarget_ = -1;
    dropTargetKind_ = DropKind::none;
    viewport()->update();
    if (dropOn(index, event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

}  // namespace lorvane
