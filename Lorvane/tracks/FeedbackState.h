// What the like, rest and dislike buttons show for a song's stored preference at a moment, and
// the sizes of their three variants.
#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {

struct FeedbackButtonState {
    QString symbol;
    QString help;
    QString accessibleLabel;
    bool active = false;

    bool operator==(const FeedbackButtonState&) const = default;
};

struct FeedbackState {
    enum class Variant { regular, compact, sidebar };
    enum class Button { like, rest, dislike };

    FeedbackButtonState like;
    FeedbackButtonState rest;
    FeedbackButtonState dislike;
    // The rest button's click ends the rest it showed, else starts a new one.
    bool restEndsRest() const { return rest.active; }

    // The song's preference (absent when it has none) at `now`.
    static FeedbackState of(const TrackPreference* preference, const QString& title, Date now);

    static QSizeF buttonSize(Variant variant);
    static double spacing(Variant variant);
    static QString groupHelp();

    bool operator==(const FeedbackState&) const = default;
};

}  // namespace lorvane
