// The checker's offer in the card's terms.
#include "Lorvane/app/CheckerUpdateNotifier.h"

namespace lorvane {

CheckerUpdateNotifier::CheckerUpdateNotifier(tamsel::UpdateChecker& checker, QObject* parent)
    : tamsel::UpdateNotifier(parent), checker_(checker) {
    // Signal to signal: the checker's change is passed on without a slot here.
    connect(&checker_, &tamsel::UpdateChecker::availableChanged, this, &tamsel::UpdateNotifier::availableChanged);
}

// Converted anew from the checker at each call, so no copy here can go stale; no offer gives
// nullopt.
std::optional<tamsel::AvailableUpdate> CheckerUpdateNotifier::available() const {
    const auto& offer = checker_.available();
    if (!offer) return std::nullopt;
    return tamsel::AvailableUpdate{QString::fromStdString(offer->version),
                                   QUrl(QString::fromStdString(offer->download.absoluteString()))};
}

}  // namespace lorvane
