// Makes a widget a place where music can be dropped: it accepts one item of the music type,
// highlights itself while such a drag hovers (an accent outline for an addition, an accent bar
// along its top for an insertion), and hands the decoded payload to its receiver on the main
// loop, with the drop's log sequence and its one failure message.
#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "Lorvane/tracks/MusicDropModels.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/navigation/MusicDrag.h"

namespace lorvane {

class MusicDropTarget final : public QObject {
    Q_OBJECT

public:
    enum class Feedback { addition, insertion };
    struct Parts {
        std::function<bool(const MusicDrag&)> receive{};
        // AppModel.setErrorMessage: the window shows it as an alert.
        std::function<void(const QString&)> showError{};
        Log log{"DragDrop", nullptr};
        // The artwork host the program trusts, which dropped songs' covers are checked against.
        ArtworkTrust artworkTrust{};
        // The row a drag at this point would go before, whose top edge an insertion marks (a
        // rectangle of no height: the edge alone); none, or a null rectangle: the target's top.
        std::function<QRect(QPoint)> zoneAt{};
    };

    // Installs itself on `target` and lives as its child.
    MusicDropTarget(QWidget& target, Feedback feedback, Parts parts);
    // Makes `target` add what is dropped on it to the end of a local playlist (entries of that
    // playlist move there), with the outline of an addition and the models' log and artwork host.
    // Taken off a target that stays (it shows another playlist), it takes its outline with it.
    ~MusicDropTarget() override;
    static MusicDropTarget* appending(QWidget& target, const UUID& playlistID, MusicDropModels& models,
                                      std::function<void(const QString&)> showError);

    bool isTargeted() const { return targeted_; }
    // A drop of `data` on the target: false when refused; an accepted drop is read back and
    // applied on the next turn of the event loop.
    bool drop(const QMimeData* data);
    Feedback feedback() const { return feedback_; }
    // The outline or the insertion mark, shown while a drag of music hovers.
    const QWidget& highlight() const { return *highlight_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);
    void placeHighlight(QPoint position);

    QWidget& target_;
    Feedback feedback_;
    Parts parts_;
    bool targeted_ = false;
    QPointer<QWidget> highlight_;
};

}  // namespace lorvane
