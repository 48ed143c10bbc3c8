// The footer's texts for the setting, the continuation's upcoming station and the queue's end.
#include "Lorvane/sidebar/ContinuationFooterState.h"

#include <QCoreApplication>

#include "LorvaneCore/playback/QueueContinuation.h"

namespace lorvane {

namespace {

// Picks the footer's texts by precedence: first the cases where the music stops, then a station
// not yet named, then the state of the upcoming one. The switch and the rail are settled before
// that, so each early return carries them too.
QString trFooter(const char* text) { return QCoreApplication::translate("ContinuationFooter", text); }

QString quoted(const char* pattern, const Track& seed) {
    // The pattern is translated before the title goes in, so the lookup key stays fixed whatever
    // the song is called.
    return trFooter(pattern).arg(QString::fromStdString(seed.title));
}

}  // namespace

QString ContinuationFooterState::toggleLabel() { return trFooter("Keep going with a station"); }

ContinuationFooterState ContinuationFooterState::of(bool continuesWithStation,
                                                   const std::optional<ContinuationUpcoming>& upcoming,
                                                   const QueueState& queue, bool followsSongs) {
    ContinuationFooterState state;
    state.isOn = continuesWithStation;
    // The rail needs songs above to join to as well as the setting; with either lacking it is
    // hidden.
    state.showsRail = followsSongs && continuesWithStation;
    const QString stops = trFooter("The music stops when the queue ends");
    const QString keepsGoing = trFooter("The music keeps going by itself");
    // A known upcoming station outranks the queue's position: on the last entry with a station
    // ready, the footer names the station and doesn't say the music stops.
    if (!continuesWithStation || (!upcoming && QueueContinuation::isLastEntry(queue))) {
        state.title = stops;
        return state;
    }
    if (!upcoming) {
        state.title = trFooter("Then, an Apple Music station");
        state.subtitle = keepsGoing;
        return state;
    }
    switch (upcoming->state) {
    case ContinuationUpcoming::Case::lookingUp:
    case ContinuationUpcoming::Case::ready:
        state.title = quoted("Then, the \u201C%1\u201D station", upcoming->song);
        state.subtitle = keepsGoing;
        break;
    case ContinuationUpcoming::Case::unavailable:
        state.title = quoted("No station for \u201C%1\u201D right now", upcoming->song);
        // The switch still shows on here, since isOn follows the setting and not whether a station
        // was found.
        state.subtitle = stops;
        break;
    }
    return state;
}

ContinuationFooterState ContinuationFooterState::stationTail(bool playsFromSong, bool hasUpcomingSongs) {
    return ContinuationFooterState{
        .title = trFooter("And so on"),
        .subtitle = playsFromSong ? trFooter("What you just heard stays out") : trFooter("Apple keeps choosing"),
        .showsRail = hasUpcomingSongs,
        .isOn = false};
}

}  // namespace lorvane
