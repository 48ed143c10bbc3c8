// The credit line's pieces, drawing and links.
#include "Lorvane/tracks/TrackAttributionView.h"
#include "Lorvane/views/SessionStyles.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItemsAccessible.h"

namespace lorvane {

// Draws a song's credits as one line of clickable names and exposes the same names to
// accessibility tools. Setting a track rebuilds a list of pieces, links and separators alike, and
// each paint, hit test or accessibility query lays that list out afresh with the current font and
// size. Those methods share one index, the position in the list with separators counted, so two
// artists have indices 0 and 2. A click or an accessible press hands the track and the link to the
// owner's callback.
TrackAttributionView::TrackAttributionView(bool showsAlbum, QFont font, Open open, QWidget* parent)
    : QWidget(parent), showsAlbum_(showsAlbum), open_(std::move(open)) {
    // The widget's own font, so the line grows with a larger text size like the labels beside it.
    setFont(font);
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // underline a link.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

std::vector<std::variant<TrackAttributionView::Link, QString>> TrackAttributionView::pieces(
    const Track& track, const std::optional<std::vector<MusicResource>>& credits,
    const std::optional<MusicResource>& album, bool showsAlbum) {
    std::vector<std::variant<Link, QString>> line;
    // Given credits win even when the list is empty: the line then falls back to the artist text
    // below, not to the track's own credited artists.
    const auto& artists = credits ? credits : track.creditedArtists;
    if (artists && !artists->empty()) {
        for (std::size_t i = 0; i < artists->size(); ++i) {
            if (i > 0) line.emplace_back(QStringLiteral(", "));
            const MusicResource& artist = (*artists)[i];
            line.emplace_back(Link{QString::fromStdString(artist.title), artist, false});
        }
    } else {
        // This link has no resource, so whoever opens it has only the name and the track to go by.
        line.emplace_back(Link{QString::fromStdString(track.artist), std::nullopt, false});
    }
    // A stored album shows even if the track's album text is empty; with neither, the separator is
    // left out too.
    if (showsAlbum && (album || !track.album.empty())) {
        line.emplace_back(QStringLiteral(" \u00B7 "));
        line.emplace_back(Link{QString::fromStdString(album ? album->title : track.album), album, true});
    }
    return line;
}

void TrackAttributionView::setTrack(const std::optional<Track>& track,
                                    std::optional<std::vector<MusicResource>> credits,
                                    std::optional<MusicResource> album) {
    track_ = track;
    pieces_ = track ? pieces(*track, credits, album, showsAlbum_) : decltype(pieces_){};
    // The old index would point into the previous song's pieces.
    hovered_ = -1;
    setToolTip({});
    setAccessibleName(text());
    updateGeometry();
    update();
    PaintedItemsAccessible::itemsChanged(this);
}

QString TrackAttributionView::text() const {
    QString line;
    for (const auto& piece : pieces_) {
        line += std::holds_alternative<Link>(piece) ? std::get<Link>(piece).name : std::get<QString>(piece);
    }
    return line;
}

QSize TrackAttributionView::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))), static_cast<int>(std::ceil(metrics.height()))};
}

// A zero minimum width lets a layout squeeze the line below its full text, which painting then
// shortens.
QSize TrackAttributionView::minimumSizeHint() const { return {0, sizeHint().height()}; }

// Lays the pieces end to end from the left, ignoring the widget's width: widths of 40, 8 and 30
// give left edges 0, 40 and 48. Callers do their own cutting at the right edge.
std::vector<TrackAttributionView::Placed> TrackAttributionView::placed() const {
    std::vector<Placed> result;
    const QFontMetricsF metrics(font());
    double x = 0;
    for (const auto& piece : pieces_) {
        const bool isLink = std::holds_alternative<Link>(piece);
        const QString text = isLink ? std::get<Link>(piece).name : std::get<QString>(piece);
        const double width = metrics.horizontalAdvance(text);
        result.push_back({QRectF(x, 0, width, height()), isLink ? std::optional(std::get<Link>(piece)) : std::nullopt,
                          text});
        x += width;
    }
    return result;
}

// Returns the index of the link under the point, or -1 over a separator, an empty name or blank
// space. Each rectangle has the widget's full height, so the area above and below the letters
// counts as well.
int TrackAttributionView::linkAt(const QPointF& point) const {
    const auto all = placed();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].link && !all[i].link->name.isEmpty() && all[i].rect.contains(point) && all[i].rect.left() < width()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TrackAttributionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(SessionColors::mutedText));
    const auto all = placed();
    const QFontMetricsF metrics(font());
    const double available = width();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Placed& piece = all[i];
        // Pieces run left to right, so once one starts past the edge the rest do too.
        if (piece.rect.left() >= available) break;
        QFont font = this->font();
        font.setUnderline(static_cast<int>(i) == hovered_);
        painter.setFont(font);
        QString shown = piece.text;
        // One line, cut at its tail.
        if (piece.rect.right() > available) {
            // The piece crossing the edge gets just the room left: starting at 48 in a widget 60
            // wide, it is shortened to fit 12.
            shown = metrics.elidedText(piece.text, Qt::ElideRight, available - piece.rect.left());
        }
        painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

void TrackAttributionView::mouseMoveEvent(QMouseEvent* event) {
    const int link = linkAt(event->position());
    // Moving within the same link, or within plain text, changes nothing and needs no repaint.
    if (link == hovered_) return;
    hovered_ = link;
    setCursor(link >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Qt tooltips render text that looks like markup, so the name is escaped to appear as written.
    setToolTip(link >= 0 ? placed()[std::size_t(link)].text.toHtmlEscaped() : QString());
    update();
}

void TrackAttributionView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit pointerEntered();
}

void TrackAttributionView::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

// A link partly cut at the right edge still counts; one starting at or past the edge does not.
std::vector<int> TrackAttributionView::itemsInView() const {
    std::vector<int> shown;
    const auto all = placed();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].link && !all[i].link->name.isEmpty() && all[i].rect.left() < width()) shown.push_back(int(i));
    }
    return shown;
}

std::optional<PaintedItem> TrackAttributionView::paintedItem(int index) const {
    const auto all = placed();
    // Rejects separators and indices left from a longer, earlier line.
    if (index < 0 || std::size_t(index) >= all.size() || !all[std::size_t(index)].link) return std::nullopt;
    const Placed& piece = all[std::size_t(index)];
    // Cut at the widget's end, as drawn.
    const QRect rect = piece.rect.toAlignedRect().intersected(this->rect());
    return PaintedItem{.name = piece.link->name, .help = piece.link->name, .rect = rect, .role = QAccessible::Link};
}

void TrackAttributionView::pressItem(int index, int part) {
    const auto all = placed();
    // Only a press on the link as a whole, with a negative part, is acted on.
    if (part >= 0 || index < 0 || std::size_t(index) >= all.size() || !all[std::size_t(index)].link) return;
    if (track_ && open_) open_(*track_, *all[std::size_t(index)].link);
}

void TrackAttributionView::mouseReleaseEvent(QMouseEvent* event) {
    const int link = linkAt(event->position());
    if (link < 0 || !track_ || !open_ || event->button() != Qt::LeftButton) return;
    // The link is read from a temporary list, which lives until the callback returns; a callback
    // that wants it longer must copy it.
    open_(*track_, *placed()[std::size_t(link)].link);
}

}  // namespace lorvane
