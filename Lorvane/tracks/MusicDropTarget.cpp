// The drop target's acceptance, highlight and delivery.
#include "Lorvane/tracks/MusicDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "Lorvane/views/SessionTheme.h"

namespace lorvane {

namespace {

// Lets a widget take music drops without subclassing it: an event filter watches the widget's drag
// events, and a child overlay, DropHighlight, paints the feedback. While a drag hovers,
// eventFilter places and shows the overlay; on a drop it hides it and calls drop, which takes the
// bytes at once and queues MusicDrop::deliver for later. The overlay paints in its own
// coordinates, so placeHighlight must give it the size its feedback style expects.
class DropHighlight final : public QWidget {
public:
    DropHighlight(QWidget* parent, MusicDropTarget::Feedback feedback) : QWidget(parent), feedback_(feedback) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = SessionTheme::paletteOf(this).color();
        if (feedback_ == MusicDropTarget::Feedback::addition) {
            painter.setPen(QPen(accent, 2));
            painter.setBrush(Qt::NoBrush);
            // A pen 2 wide reaches 1 to each side of its path, so the inset of 1 keeps the whole
            // stroke inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            // In a widget 6 high, the bar fills 2 to 4 and the dot 0 to 6, so both centre on 3.
            painter.drawRect(QRectF(0, 2, width(), 2));
            painter.drawEllipse(QRectF(0, 0, 6, 6));
        }
    }

private:
    MusicDropTarget::Feedback feedback_;
};

}  // namespace

MusicDropTarget::MusicDropTarget(QWidget& target, Feedback feedback, Parts parts)
    : QObject(&target), target_(target), feedback_(feedback), parts_(std::move(parts)) {
    target_.setAcceptDrops(true);
    target_.installEventFilter(this);
    highlight_ = new DropHighlight(&target_, feedback_);
}

MusicDropTarget::~MusicDropTarget() {
    // The target also owns the highlight as its child and may have deleted it first; the QPointer
    // is then null and the delete does nothing.
    delete highlight_.data();
}

// The receiver keeps a reference to models, which must outlive this target. The log and artwork
// host are read once, here.
MusicDropTarget* MusicDropTarget::appending(QWidget& target, const UUID& playlistID, MusicDropModels& models,
                                            std::function<void(const QString&)> showError) {
    return new MusicDropTarget(
        target, Feedback::addition,
        {.receive = [playlistID, &models](const MusicDrag& drag) {
             return MusicDrop::applyToPlaylist(drag, playlistID, std::nullopt, models);
         },
         .showError = std::move(showError),
         .log = models.dragLog(),
         .artworkTrust = models.artworkTrust()});
}

void MusicDropTarget::setTargeted(bool targeted) {
    // Drag moves arrive repeatedly, so the overlay is touched only when the state changes.
    if (targeted_ == targeted) return;
    targeted_ = targeted;
    highlight_->setVisible(targeted);
    highlight_->raise();
}

void MusicDropTarget::placeHighlight(QPoint position) {
    if (feedback_ == Feedback::addition) {
        highlight_->setGeometry(target_.rect());
        return;
    }
    QRect zone = parts_.zoneAt ? parts_.zoneAt(position) : QRect();
    // A row edge with a width but no height is not null, so it is kept; isEmpty would wrongly
    // replace it with the whole target.
    if (zone.isNull()) zone = target_.rect();
    // The bar lies on the zone's top edge with the dot centred on it; at the target's own edges
    // it moves inside, so the dot is never cut.
    const int top = std::clamp(zone.top() - 2, 0, std::max(0, target_.height() - 6));
    // In a target 200 high, a zone at 80 gives a top of 78, one at 0 gives 0 and one at 200 gives
    // 194. The inner max keeps the clamp's bounds in order for a target less than 6 high.
    highlight_->setGeometry(zone.left(), top, zone.width(), 6);
}

bool MusicDropTarget::drop(const QMimeData* data) {
    if (!data || !MusicDrop::negotiate(data->formats(), 1, parts_.log)) return false;
    // Accepted at once; the data is read back and applied on the next turn of the loop.
    const QByteArray bytes = data->data(MusicDragEnvelope::mimeType());
    std::optional<QByteArray> loaded;
    // Empty bytes stay nullopt: the drop is still accepted, and deliver then reports it as a
    // decode failure.
    if (!bytes.isEmpty()) loaded = bytes;
    // The closure owns copies of the parts and bytes, since the mime data may not outlast the
    // event. With this object as context, Qt drops the queued call if the target is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [parts = parts_, loaded] {
            MusicDrop::deliver(loaded, parts.receive, parts.showError, parts.log, MusicDropEvents{}, parts.artworkTrust);
        },
        Qt::QueuedConnection);
    return true;
}

bool MusicDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &target_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool offered = drag->mimeData() && drag->mimeData()->hasFormat(MusicDragEnvelope::mimeType());
            // Placed before it is shown, so the mark does not appear where the last drag left it.
            if (offered) placeHighlight(drag->position().toPoint());
            setTargeted(offered);
            if (offered) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::DragLeave: setTargeted(false); return true;
        case QEvent::Drop: {
            auto* dropped = static_cast<QDropEvent*>(event);
            // Qt sends no DragLeave after a drop, so the highlight is cleared here, accepted or
            // not.
            setTargeted(false);
            if (drop(dropped->mimeData())) {
                dropped->acceptProposedAction();
            } else {
                dropped->ignore();
            }
            return true;
        }
        case QEvent::Resize:
            if (feedback_ == Feedback::addition) highlight_->setGeometry(target_.rect());
            // False lets the target handle its own resize too.
            return false;
        default: return false;
    }
}

}  // namespace lorvane
