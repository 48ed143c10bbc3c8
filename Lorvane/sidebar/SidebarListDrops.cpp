// The sidebar list's drags and drops: playlists moved in their list, queue rows dragged, music
// dropped on a playlist or the queue, each drop decoded and checked before anything changes.
#include "Lorvane/sidebar/SidebarListView.h"

#include <QDrag>
#include <QPainter>

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDragMimeData.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "Lorvane/views/SessionStyles.h"
#include "LorvaneCore/navigation/PlaylistListDrag.h"
#include "TamselUI/SymbolPainter.h"

namespace lorvane {


// Starts drags from rows and decides what a drop on a row does. dropKind is the one rule for this:
// from the row and the offered formats it gives playlist, music, queue or none, and the move
// events, acceptsDrop and dropOn all follow it. A playlist drag is framed by a drag session, and a
// playlist drop counts only while that session is live and names the same playlist. Playlist moves
// are applied at once, whereas music is read during the drop and delivered later through the event
// loop. dropTarget_ and dropTargetKind_ hold the row now aimed at and are reset on leave and on
// drop.
void SidebarListView::startDrag(int index) {
    const SidebarItem item = items_[std::size_t(index)];
    if (item.kind == Kind::localPlaylist) {
        const auto& playlists = parts_.models.snapshot().playlists;
        if (item.index >= playlists.size()) return;
        const LocalPlaylist playlist = playlists[item.index];
        auto* data = new QMimeData();
        data->setData(playlistMimeType(),
                      QByteArray::fromStdString(PlaylistListDrag{.version = 1, .playlistID = playlist.id}.encoded()));
        // The drag takes ownership of the mime data, and Qt deletes the drag itself when it is
        // done, so neither is deleted here.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // The drag picture: the playlist symbol and its name on one line, at most 240 points wide.
        const QFont body = metrics_.body;
        const QFontMetricsF metrics(body);
        // The name gets 194 points: 240 less 12 of margin on each side, 16 for the symbol and 6
        // between symbol and name.
        const QString name = metrics.elidedText(QString::fromStdString(playlist.name), Qt::ElideRight, 240 - 24 - 16 - 6);
        // A name 100 wide gives a picture of 146. The text then starts at 34, which is 12 + 16 +
        // 6, and has 146 - 46 = 100 left.
        const QSizeF size(std::min(240.0, 16 + 6 + metrics.horizontalAdvance(name) + 24) , metrics.height() + 24);
        const double ratio = devicePixelRatioF();
        // Allocated in device pixels, so a width of 146 at ratio 2 takes 292. Setting the ratio on
        // the image lets the painting below stay in points.
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(0x1C, 0x1D, 0x20));
        {
            // The enclosing braces end the painter before the image is turned into a pixmap.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            tamsel::SymbolPainter::paint(painter, QRectF(12, (size.height() - 16) / 2, 16, 16),
                                         QStringLiteral("music.note.list"), QColor(SessionColors::brightText), nullptr);
            painter.setFont(body);
            painter.setPen(QColor(SessionColors::brightText));
            painter.drawText(QRectF(34, 0, size.width() - 46, size.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        drag->setPixmap(QPixmap::fromImage(image));
        // Must begin before exec: the drop on this list arrives while exec is still running, and
        // dropKind and dropOn both ask the session for the playlist in flight.
        const UUID token = parts_.dragSession.begin(playlist.id);
        parts_.playlistLog.log(LogLevel::notice, "playlist.drag.native.started");
        drag->exec(Qt::MoveAction, Qt::MoveAction);
        // Closes the session by its token once exec has returned, whether or not anything was
        // dropped.
        parts_.dragSession.finish(token);
        parts_.playlistLog.log(LogLevel::notice, "playlist.drag.native.ended");
        dragging_ = false;
        return;
    }
    if (item.kind == Kind::track && item.source == SidebarItem::Source::queue) {
        const auto& entries = parts_.models.queue().entries;
        // Turns the row's index back into a queue position: start 3 and index 1 mean entry 4. If
        // the queue has shrunk in the meantime, no drag starts.
        if (upcomingStart_ + item.index >= entries.size()) return;
        const QueueEntry entry = entries[upcomingStart_ + item.index];
        auto* drag = new QDrag(this);
        drag->setMimeData(new MusicDragMimeData(MusicDrag::queueEntry(entry.id), parts_.dragLog));
        // Both actions are offered because the targets differ: dragMoveEvent answers with a copy
        // over a playlist and a move over the queue.
        MusicDrop::dragEnded(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction), parts_.dragLog);
        dragging_ = false;
    }
}

SidebarListView::DropKind SidebarListView::dropKind(int index, const QMimeData* data) const {
    if (index < 0 || index >= int(items_.size()) || data == nullptr) return DropKind::none;
    const SidebarItem& item = items_[std::size_t(index)];
    const bool playlistRow = item.kind == Kind::localPlaylist;
    // Checked before the music format, so data that carries both is judged as a playlist drag
    // only.
    if (data->hasFormat(playlistMimeType())) {
        // Only a drag of this list's own, still in flight, may move a playlist.
        if ((playlistRow || item.kind == Kind::moveToEnd) && parts_.dragSession.playlistID()) return DropKind::playlist;
        return DropKind::none;
    }
    if (!data->hasFormat(MusicDragEnvelope::mimeType())) return DropKind::none;
    if (playlistRow) return DropKind::music;
    const bool queueRow = item.kind == Kind::track && item.source == SidebarItem::Source::queue;
    // Besides the queue's songs this takes the rows that accept music: the note of an empty queue,
    // the footer and the station's tail.
    if (queueRow || (item.acceptsMusic && item.kind != Kind::track)) return DropKind::queue;
    return DropKind::none;
}

bool SidebarListView::acceptsDrop(int index, const QMimeData* data) const {
    return dropKind(index, data) != DropKind::none;
}

// For music, true means only that the drop was taken, as its delivery is still to come; for a
// playlist it means the move was made.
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
        // The dropped record must name the very playlist whose drag is in flight; having a live
        // session is not enough.
        if (!record || !live || record->playlistID != *live) {
            parts_.playlistLog.log(LogLevel::notice, "playlist.drop.invalid");
            return false;
        }
        // Stays empty for the "Move to end" row, which has no playlist to go before; a playlist
        // row supplies its own id.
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
    // Empty data is passed on as no value, so that delivery can tell it from loaded bytes.
    if (!bytes.isEmpty()) loaded = bytes;
    std::function<bool(const MusicDrag&)> receive;
    MusicDropModels& drops = parts_.models.drops();
    if (kind == DropKind::music) {
        if (item.index >= snapshot.playlists.size()) return false;
        // Captures the id instead of the row's index, because delivery runs later and the
        // playlists may stand in another order by then.
        const UUID playlistID = snapshot.playlists[item.index].id;
        receive = [&drops, playlistID](const MusicDrag& drag) {
            return MusicDrop::applyToPlaylist(drag, playlistID, std::nullopt, drops);
        };
    } else {
        // Only a song row names an entry to insert before; dropped on the note, the footer or the
        // station's tail, the music has no such entry.
        std::optional<UUID> before;
        if (item.kind == Kind::track) {
            const auto& entries = parts_.models.queue().entries;
            if (upcomingStart_ + item.index >= entries.size()) return false;
            before = entries[upcomingStart_ + item.index].id;
        }
        receive = [&drops, before](const MusicDrag& drag) { return MusicDrop::applyToQueue(drag, before, drops); };
    }
    SidebarModels& models = parts_.models;
    // Queued so that the drop event finishes before the music is applied. The bytes and the
    // receiver are copied into the call, since the event's mime data may be gone by then; the
    // models are held by reference and must still exist. With `this` as context, Qt discards the
    // call if the list is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [loaded, receive, log = ontoPlaylist ? parts_.playlistLog : parts_.dragLog, ontoPlaylist, &models,
         trust = drops.artworkTrust()] {
            MusicDrop::deliver(loaded, receive, [&models](const QString& message) { models.showError(message); }, log,
                               ontoPlaylist ? MusicDrop::playlistRowEvents : MusicDropEvents{}, trust);
        },
        Qt::QueuedConnection);
    return true;
}

void SidebarListView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !(data->hasFormat(playlistMimeType()) || data->hasFormat(MusicDragEnvelope::mimeType()))) {
        event->ignore();
        return;
    }
    // Sets the target and the drop action already on entry. Over an unsuitable row it ignores the
    // event, which the accept below overrides.
    dragMoveEvent(event);
    // Taken wherever the drag comes in, whatever row lies there: the desktop hands the later
    // moves and the drop only to a list that took the entry, and a drag that comes in over a
    // heading goes on to a playlist or a song of the queue. Each move answers for its own row.
    event->accept();
}

void SidebarListView::dragMoveEvent(QDragMoveEvent* event) {
    const int index = itemAt(event->position().toPoint());
    const DropKind kind = dropKind(index, event->mimeData());
    // The kind is compared as well as the row, since a row can change what it takes while the
    // pointer stays on it.
    if (index != dropTarget_ || kind != dropTargetKind_) {
        dropTarget_ = kind == DropKind::none ? -1 : index;
        dropTargetKind_ = kind;
        viewport()->update();
    }
    if (kind == DropKind::none) {
        // Passing the row's rectangle tells Qt that the answer holds for the whole row, so it may
        // leave out moves within it.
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
    // Reset before dropOn, which can reorder the playlists and leave a remembered row number
    // pointing at another row.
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
