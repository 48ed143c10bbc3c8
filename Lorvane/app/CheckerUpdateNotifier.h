// The update checker as the kit's update card reads it: its offer with the version as shown and
// the download page, and its set-aside as the card's "Not now".
#pragma once

#include "TamselCommerceUpdates/UpdateChecker.h"
#include "TamselUI/UpdateNotifier.h"

namespace lorvane {

class CheckerUpdateNotifier final : public tamsel::UpdateNotifier {
    Q_OBJECT
public:
    explicit CheckerUpdateNotifier(tamsel::UpdateChecker& checker, QObject* parent = nullptr);

    std::optional<tamsel::AvailableUpdate> available() const override;
    void checkIfDue() override { checker_.checkIfDue(); }
    void setAside() override { checker_.setAside(); }

private:
    tamsel::UpdateChecker& checker_;
};

}  // namespace lorvane
