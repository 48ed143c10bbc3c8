// The like, rest and dislike buttons of one song as widgets (the now-playing bar's compact
// controls); the song list paints the same buttons in its rows.
#pragma once

#include <QWidget>

#include <optional>

#include "Lorvane/tracks/FeedbackState.h"
#include "Lorvane/tracks/IconButton.h"
#include "Lorvane/tracks/TrackRowModels.h"

namespace lorvane {

class FeedbackControls final : public QWidget {
    Q_OBJECT

public:
    FeedbackControls(TrackRowModels& models, FeedbackState::Variant variant, QWidget* parent = nullptr);

    void setTrack(const std::optional<Track>& track);
    // Reads the preference again (after a change signal, or when a rest ran out).
    void refresh();

    IconButton& like() { return *like_; }
    IconButton& rest() { return *rest_; }
    IconButton& dislike() { return *dislike_; }
    const FeedbackState& state() const { return state_; }

protected:
    bool event(QEvent* event) override;

private:
    TrackRowModels& models_;
    std::optional<Track> track_;
    FeedbackState state_;
    IconButton* like_;
    IconButton* rest_;
    IconButton* dislike_;
};

}  // namespace lorvane
