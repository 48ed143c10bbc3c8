// Making the checker for a launch: the snapshot test, its suite, and the site feed over the
// model's network manager and clocks.
#include "Lorvane/app/AppUpdateChecker.h"

#include <utility>

#include "Platform/FileSystemError.h"
#include "TamselCommerceUpdates/SiteUpdateFeed.h"
#include "TamselCommerceUpdates/UpdateCheckerLaunch.h"
#include "TamselUI/UpdateCard.h"

namespace lorvane {

namespace {

constexpr const char* logCategory = "updates";

}  // namespace

std::unique_ptr<AppUpdateChecker> AppUpdateChecker::make(std::span<const std::string> launchArguments,
                                                         AppModel& model, Parts parts) {
    if (!tamsel::launchWantsUpdateChecker(launchArguments)) return nullptr;
    std::unique_ptr<platform::Defaults> defaults;
    try {
        defaults = std::make_unique<platform::Defaults>(model.container().preferences, suiteName(parts.bundleIdentifier));
    } catch (const platform::FileSystemError& error) {
        // An unreadable suite that cannot be moved aside: this launch still checks, remembering
        // nothing, and the next launch asks again.
        Log(logCategory, parts.logSink)
            .error("Update state not read: domain=%{public}s code=%{public}d", error.domain(), error.code());
        defaults = std::make_unique<platform::Defaults>();
    }
    return std::unique_ptr<AppUpdateChecker>(new AppUpdateChecker(std::move(defaults), model, std::move(parts)));
}

AppUpdateChecker::AppUpdateChecker(std::unique_ptr<platform::Defaults> defaults, AppModel& model, Parts parts)
    : defaults_(std::move(defaults)) {
    auto feed = std::make_unique<tamsel::SiteUpdateFeed>(model.network(), model.clock(), parts.site);
    checker_ = std::make_unique<tamsel::UpdateChecker>(appKey, std::move(parts.version), std::move(feed), *defaults_,
                                                       model.wallClock(), model.executor(), std::move(parts.site),
                                                       Log(logCategory, std::move(parts.logSink)));
}

AppUpdateChecker::~AppUpdateChecker() = default;

std::string AppUpdateChecker::offerLine(const tamsel::OfferedUpdate& offer) {
    return tamsel::UpdateCard::titleText(QString::fromStdString(offer.version)).toStdString() + ": " +
           offer.download.absoluteString();
}

}  // namespace lorvane
