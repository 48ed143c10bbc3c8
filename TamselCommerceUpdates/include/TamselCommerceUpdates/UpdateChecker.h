// UpdateChecker: tells the user that a newer version was published. Reads the versions feed when
// the schedule says a check is due, one check at a time, remembers the answer across launches
// and publishes the resulting offer as `available`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <QObject>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsync/TaskScope.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Platform/defaults/Defaults.h"
#include "TamselCommerceUpdates/AppVersion.h"
#include "TamselCommerceUpdates/OfferedUpdate.h"
#include "TamselCommerceUpdates/UpdateFailure.h"
#include "TamselCommerceUpdates/UpdateFeed.h"
#include "TamselCommerceUpdates/UpdateManifest.h"
#include "TamselCommerceUpdates/UpdateSchedule.h"
#include "TamselCommerceUpdates/UpdateSite.h"

namespace tamsel {

class UpdateChecker final : public QObject {
    Q_OBJECT

public:
    // The state kept between launches; nothing else is stored.
    static constexpr const char* lastAnswerKey = "DunmerrowUpdateLastAnswer";
    static constexpr const char* publishedKey = "DunmerrowUpdatePublished";
    static constexpr const char* setAsideKey = "DunmerrowUpdateSetAside";

    // app: the key the feed lists this application under, one or more of a-z and 0-9 (anything
    // else is a programming error and throws std::invalid_argument). currentVersion: the running
    // version's text; when it is missing or no version, the checker never checks and offers
    // nothing. The checker owns the feed; defaults, clock and executor outlive it. The offer's
    // download opens the site's download page. log takes the failures.
    UpdateChecker(std::string app, std::optional<std::string> currentVersion, std::unique_ptr<UpdateFeed> feed,
                  lorvane::platform::Defaults& defaults, const lorvane::WallClock& clock, lorvane::async::Executor& executor,
                  UpdateSite site, lorvane::Log log, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // The current offer; availableChanged() tells when it changes.
    const std::optional<OfferedUpdate>& available() const { return available_; }

    // Starts a check when one is due and none runs; returns at once.
    void checkIfDue();
    // The user declines the current offer; a later, newer version is offered again.
    void setAside();

signals:
    void availableChanged();

private:
    using Outcome = std::variant<UpdateManifest::Versions, UpdateFailure::Case>;

    lorvane::async::Task<void> runCheck();
    void recordAnswer(Outcome outcome);
    void refreshAvailable();
    // Runs a write of the kept state; a failed write is logged and the state held here stays.
    void remember(const std::function<void()>& write);

    std::optional<OfferedUpdate> available_;
    std::string app_;
    std::optional<AppVersion> current_;
    std::unique_ptr<UpdateFeed> feed_;
    lorvane::platform::Defaults& defaults_;
    const lorvane::WallClock& now_;
    UpdateSite site_;
    lorvane::Log log_;
    UpdateSchedule::Last last_ = UpdateSchedule::Last::never();
    lorvane::async::TaskHandle<void> check_;
    std::optional<AppVersion> published_;
    std::optional<AppVersion> setAside_;
    // Last, so it goes first: a check still running when the checker goes is cancelled.
    lorvane::async::TaskScope tasks_;
};

}  // namespace tamsel
