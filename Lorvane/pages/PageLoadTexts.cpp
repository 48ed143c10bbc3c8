// The failure sentences, symbols and retry titles.
#include "Lorvane/pages/PageLoadTexts.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Holds the wording and symbols for failed loads in one place, used by both the page notice and
// the load-more control. The sentence and the symbol are looked up separately by the same reason,
// so a new reason needs an entry in both switches, while the retry title depends on the load
// itself.
QString PageLoadTexts::message(PageLoad::Reason reason) {
    switch (reason.value) {
        case PageLoad::Reason::offline: return tr("You’re offline: check your connection and try again.");
        case PageLoad::Reason::appleMusic: return tr("Apple Music couldn’t answer right now: try again in a moment.");
        case PageLoad::Reason::noPermission:
            return tr("Allow Lorvane to use Apple Music in system settings to see this page.");
        case PageLoad::Reason::noSubscription:
            return tr("This part of Apple Music needs a signed-in account with an active subscription.");
        case PageLoad::Reason::unavailable: return tr("This music isn’t available on Apple Music right now.");
        case PageLoad::Reason::unknown: return tr("Something went wrong loading this page: try again.");
    }
    // Reached only by a value outside the listed cases; it gives the same sentence as an unknown
    // reason.
    return tr("Something went wrong loading this page: try again.");
}

QString PageLoadTexts::symbol(PageLoad::Reason reason) {
    switch (reason.value) {
        case PageLoad::Reason::offline: return QStringLiteral("wifi.slash");
        case PageLoad::Reason::appleMusic: return QStringLiteral("exclamationmark.icloud");
        case PageLoad::Reason::noPermission: return QStringLiteral("lock");
        case PageLoad::Reason::noSubscription: return QStringLiteral("person.crop.circle.badge.exclamationmark");
        case PageLoad::Reason::unavailable: return QStringLiteral("nosign");
        case PageLoad::Reason::unknown: return QStringLiteral("exclamationmark.triangle");
    }
    // Same fallback as for the sentence, so the two still agree.
    return QStringLiteral("exclamationmark.triangle");
}

// The load, not the reason, decides the title: one that needs authorization offers to connect, as
// a plain retry would not describe that step.
QString PageLoadTexts::retryTitle(const PageLoad& load) {
    return load.needsAuthorization() ? tr("Connect") : tr("Try again");
}

}  // namespace lorvane
