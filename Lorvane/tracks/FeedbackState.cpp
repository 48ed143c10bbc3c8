// The feedback buttons' symbols, help texts, labels and sizes.
#include "Lorvane/tracks/FeedbackState.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Turns a stored preference and a moment into the symbol, help, label and active flag of the three
// buttons, and gives the buttons' sizes by variant. It keeps nothing between calls, so a rest that
// runs out shows only when the caller asks again with a later time.
FeedbackState FeedbackState::of(const TrackPreference* preference, const QString& title, Date now) {
    const bool liked = preference && preference->affinity == TrackAffinity::liked;
    const bool disliked = preference && preference->affinity == TrackAffinity::disliked;
    // A rest is over at its very end: with now equal to restingUntil the button already offers a
    // new rest.
    const bool resting = preference && preference->restingUntil && now < *preference->restingUntil;
    FeedbackState state;
    state.like = {liked ? QStringLiteral("hand.thumbsup.fill") : QStringLiteral("hand.thumbsup"), tr("Like"),
                  labelNaming("Like %@", title, tr("Like")), liked};
    state.rest = resting ? FeedbackButtonState{QStringLiteral("moon.fill"), tr("End rest"),
                                               labelNaming("End rest for %@", title, tr("End rest")), true}
                         : FeedbackButtonState{QStringLiteral("moon"), tr("Rest for 90 days"),
                                               labelNaming("Rest %@ for 90 days", title, tr("Rest for 90 days")), false};
    // Like and dislike read the same affinity value, so at most one of them is active.
    state.dislike = {disliked ? QStringLiteral("hand.thumbsdown.fill") : QStringLiteral("hand.thumbsdown"),
                     tr("Dislike"), labelNaming("Dislike %@", title, tr("Dislike")), disliked};
    return state;
}

QSizeF FeedbackState::buttonSize(Variant variant) {
    switch (variant) {
        case Variant::sidebar: return {22, 28};
        case Variant::compact: return {27, 28};
        // The regular variant leaves the switch for the final return, which gives 32 by 32.
        case Variant::regular: break;
    }
    return {32, 32};
}

double FeedbackState::spacing(Variant variant) { return variant == Variant::regular ? 16 : 2; }

QString FeedbackState::groupHelp() { return tr("Your preferences apply to Lorvane automatic playback."); }

}  // namespace lorvane
