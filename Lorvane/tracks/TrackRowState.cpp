// A song row's shown values.
#include "Lorvane/tracks/TrackRowState.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include "Lorvane/tracks/TrackDuration.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

// Turns a song, its preference and the list's flags into the texts and states a row shows. One
// pass through of() fills the state, asking restingText for a line only while a rest is still
// running; creditLine joins the stored names when they are needed.
QString TrackRowState::restingText(Date until, const QLocale& locale) {
    const double seconds = until.timeIntervalSince1970();
    const QDate date = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(seconds * 1000)).date();
    return tr("Resting until ") + locale.toString(date, QStringLiteral("MMM d, yyyy"));
}

QString TrackRowState::creditLine() const {
    QStringList parts(credits.begin(), credits.end());
    return parts.join(QStringLiteral(", "));
}

TrackRowState TrackRowState::of(const Inputs& inputs) {
    // Callers must set the track; preference and credits may be null.
    const Track& track = *inputs.track;
    TrackRowState state;
    // A missing number or one below 1 becomes a dash, while 7 becomes "7".
    if (inputs.showsTrackNumber) {
        state.number = track.trackNumber && *track.trackNumber >= 1 ? QString::number(*track.trackNumber)
                                                                    : QStringLiteral("\u2014");
    }
    state.title = QString::fromStdString(track.title);
    // Given credits replace the song's own list entirely: if they name no artists, the song's
    // plain artist text is used, not its credited artists.
    const auto& artists = inputs.credits ? inputs.credits->artists : track.creditedArtists;
    if (artists && !artists->empty()) {
        for (const MusicResource& artist : *artists) state.credits.push_back(QString::fromStdString(artist.title));
    } else {
        state.credits.push_back(QString::fromStdString(track.artist));
    }
    if (track.duration) state.duration = formatTrackDuration(*track.duration);
    const TrackPreference* preference = inputs.preference;
    // The comparison is strict, so a rest ending exactly now is already over and leaves both the
    // line and the redraw time unset.
    if (preference && preference->restingUntil && inputs.now < *preference->restingUntil) {
        state.resting = restingText(*preference->restingUntil, inputs.locale);
        state.restEnds = preference->restingUntil;
    }
    state.feedback = FeedbackState::of(preference, state.title, inputs.now);
    state.selected = inputs.selected;
    state.playEnabled = inputs.canPlay && !inputs.isPreparing;
    state.playLabel = labelNaming("Play %@", state.title, tr("Play"));
    return state;
}

}  // namespace lorvane
