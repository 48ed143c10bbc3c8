// What one song row shows, derived from the models without widgets: its texts, whether it is
// selected and resting, its feedback buttons and whether its play button is enabled.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

#include "Lorvane/tracks/FeedbackState.h"
#include "Lorvane/tracks/TrackCredits.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {

struct TrackRowState {
    QString number;  // empty without the number column
    QString title;
    std::vector<QString> credits;  // the credited artists, or the song's artist text
    QString duration;              // empty for a song without a duration
    QString resting;               // empty unless the song rests now
    std::optional<Date> restEnds;  // a rest that ends later: when the row must redraw
    FeedbackState feedback;
    bool selected = false;
    bool playEnabled = false;
    QString playLabel;

    struct Inputs {
        const Track* track = nullptr;
        const TrackPreference* preference = nullptr;
        // The library's or the stored credits; none: the song's own.
        const TrackCredits* credits = nullptr;
        Date now;
        bool showsTrackNumber = false;
        bool selected = false;
        bool canPlay = false;
        bool isPreparing = false;
        // The view's locale, which the resting date is written in.
        QLocale locale{QLocale::English, QLocale::UnitedStates};
    };
    static TrackRowState of(const Inputs& inputs);

    // "Resting until" and the abbreviated date in the view's locale.
    static QString restingText(Date until, const QLocale& locale);
    // The credit line as shown: the artists joined by ", ".
    QString creditLine() const;

    bool operator==(const TrackRowState&) const = default;
};

}  // namespace lorvane
