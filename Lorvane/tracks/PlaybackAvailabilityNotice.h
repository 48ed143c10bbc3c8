// The notice shown while access is granted but playback is not possible: why, in the access
// state's own sentence, and "Try again" (disabled while access is being checked).
#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

#include "LorvaneCore/access/MusicAccessState.h"

class QAbstractButton;

namespace lorvane {

class PlaybackAvailabilityNotice final : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        std::function<MusicAccessState()> musicAccess{};
        // AppModel.refreshAccess, started on its own; the notice waits for nothing.
        std::function<void()> refreshAccess{};
    };

    explicit PlaybackAvailabilityNotice(Parts parts, QWidget* parent = nullptr);

    // Call on every change of the access state.
    void refresh();

    static QString text(MusicAccessState state);
    QLabel& label() { return *label_; }
    QAbstractButton& tryAgain() { return *button_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Parts parts_;
    QLabel* label_;
    QAbstractButton* button_;
};

}  // namespace lorvane
