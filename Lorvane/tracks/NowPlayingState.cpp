// The now-playing bar's enable matrix, slider values and time texts.
#include "Lorvane/tracks/NowPlayingState.h"

#include <algorithm>
#include <cmath>

#include "Lorvane/tracks/TrackDuration.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

// The floor of 1 keeps the range from being empty: a length that is zero, negative or not finite
// gives 1, and so does one of 0.4 seconds.
double NowPlayingState::sliderUpperBound(double duration) {
    return std::isfinite(duration) ? std::max(duration, 1.0) : 1.0;
}

// The finite check comes after std::min because a NaN position passes through it; negative
// positions also end at 0.
double NowPlayingState::shownPosition(double position, double duration) {
    const double upper = sliderUpperBound(duration);
    const double value = std::min(position, upper);
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

NowPlayingState NowPlayingState::of(const NowPlayingInputs& inputs) {
    NowPlayingState state;
    const bool transport = !inputs.isPreparing;
    state.previousEnabled = transport && inputs.canPlay;
    state.nextEnabled = transport && inputs.canPlay;
    // Without playback access the button still pauses what plays.
    state.playPauseEnabled = transport && (inputs.canPlay || inputs.isPlaying);
    state.playPauseTitle = inputs.isPlaying ? tr("Pause") : tr("Play");
    state.playPauseSymbol = inputs.isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    const bool knownLength = std::isfinite(inputs.duration) && inputs.duration > 0;
    // Play access has no part here, unlike for the buttons: a song of known length can be sought
    // without it.
    state.sliderEnabled = inputs.hasTrack && knownLength && !inputs.isPreparing;
    state.sliderMaximum = sliderUpperBound(inputs.duration);
    // A drag's value takes the place of the playback position. It is tested for finiteness first,
    // since std::clamp would let NaN through.
    state.sliderValue = inputs.scrubPosition ? std::clamp(std::isfinite(*inputs.scrubPosition) ? *inputs.scrubPosition : 0.0,
                                                          0.0, state.sliderMaximum)
                                             : shownPosition(inputs.position, inputs.duration);
    // Formats the position as given, neither clamped to the slider's range nor replaced by the
    // scrub value.
    state.elapsedText = formatTrackDuration(inputs.position);
    state.durationText = formatTrackDuration(inputs.duration);
    state.showsPreparing = inputs.isPreparing;
    return state;
}

// Without a usable length, both length and last are 0, so every key gives 0. With a length of 200,
// last is 199: forward from 197 gives 199, and from 199.5 it stays at 199.5, while End goes back
// to 199.
double PositionKeys::target(PositionStep key, double position, double duration) {
    const double length = std::isfinite(duration) && duration > 0 ? duration : 0;
    const double now = std::clamp(std::isfinite(position) ? position : 0.0, 0.0, length);
    const double last = std::max(0.0, length - endMargin);
    // Forward never beyond the last second, and never back to it from a point past it.
    const auto forward = [&](double by) { return std::max(now, std::min(now + by, last)); };
    switch (key) {
        case PositionStep::back: return std::max(0.0, now - step);
        case PositionStep::forward: return forward(step);
        case PositionStep::pageBack: return std::max(0.0, now - pageStep);
        case PositionStep::pageForward: return forward(pageStep);
        case PositionStep::start: return 0;
        case PositionStep::end: return last;
    }
    return now;
}

void ScrubGesture::begin(double shownPosition) {
    isScrubbing_ = true;
    scrubPosition_ = std::isfinite(shownPosition) ? shownPosition : 0.0;
}

// A value that is not finite is dropped, so the last good one remains for the release.
void ScrubGesture::move(double value) {
    if (!isScrubbing_ || !std::isfinite(value)) return;
    scrubPosition_ = value;
}

// Clearing the flag makes a second call return none until begin runs again.
std::optional<double> ScrubGesture::end() {
    if (!isScrubbing_) return std::nullopt;
    isScrubbing_ = false;
    return scrubPosition_;
}

}  // namespace lorvane
