// The now-playing bar as values: which transport buttons and the slider are enabled, the play
// button's title and symbol, the slider's range and shown value, the two time texts, and where the
// slider's keys seek.
#pragma once

#include <QString>

#include <optional>

namespace lorvane {

struct NowPlayingInputs {
    bool hasTrack = false;
    double position = 0;
    double duration = 0;
    bool isPlaying = false;
    bool isPreparing = false;
    bool canPlay = false;
    // While a slider drag runs: the dragged value.
    std::optional<double> scrubPosition{};
};

struct NowPlayingState {
    bool previousEnabled = false;
    bool playPauseEnabled = false;
    bool nextEnabled = false;
    QString playPauseTitle;
    QString playPauseSymbol;
    bool sliderEnabled = false;
    double sliderMaximum = 1;
    double sliderValue = 0;
    QString elapsedText;
    QString durationText;
    bool showsPreparing = false;

    static NowPlayingState of(const NowPlayingInputs& inputs);

    // The displayed position within 0 … max(duration, 1); anything not finite counts as 0.
    static double shownPosition(double position, double duration);
    static double sliderUpperBound(double duration);

    bool operator==(const NowPlayingState&) const = default;
};

// A key on the position slider: the arrows, Page Up and Down, Home and End.
enum class PositionStep { back, forward, pageBack, pageForward, start, end };

// Where a key on the position slider seeks, from the song's position now: a few seconds either
// way for the arrows, more for the page keys, the start for Home and the song's last second for
// End. No key goes past that last second, so none ends the song and skips to the next one.
struct PositionKeys {
    static constexpr double step = 5;
    static constexpr double pageStep = 30;
    static constexpr double endMargin = 1;

    static double target(PositionStep key, double position, double duration);
};

// A slider drag from press to release: seeks exactly once, on release, with the last value. The
// press seeds the value with the shown position, so a release without movement seeks to where
// the handle already stood rather than to a value left from an earlier drag.
class ScrubGesture {
public:
    void begin(double shownPosition);
    void move(double value);
    // The seek to send; none when no drag was running.
    std::optional<double> end();

    bool isScrubbing() const { return isScrubbing_; }
    double scrubPosition() const { return scrubPosition_; }

private:
    bool isScrubbing_ = false;
    double scrubPosition_ = 0;
};

}  // namespace lorvane
