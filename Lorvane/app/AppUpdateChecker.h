// AppUpdateChecker: the application's update checker over the maker's site feed, and the defaults
// suite that keeps its state between launches. A snapshot run has none.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Lorvane/app/AppModel.h"
#include "LorvaneCore/foundation/LogSink.h"
#include "Platform/defaults/Defaults.h"
#include "TamselCommerceUpdates/OfferedUpdate.h"
#include "TamselCommerceUpdates/UpdateChecker.h"
#include "TamselCommerceUpdates/UpdateSite.h"

namespace lorvane {

class AppUpdateChecker {
public:
    // The key the versions feed lists this application under.
    static constexpr const char* appKey = "lorvane";

    struct Parts {
        // The running version's text; without a version the checker never checks.
        std::optional<std::string> version;
        tamsel::UpdateSite site;
        std::string bundleIdentifier;
        std::shared_ptr<LogSink> logSink;
    };

    // None when a launch argument begins "--snapshot-". The model lends its network manager,
    // clocks, executor and container, and outlives the checker.
    static std::unique_ptr<AppUpdateChecker> make(std::span<const std::string> launchArguments, AppModel& model,
                                                  Parts parts);

    AppUpdateChecker(const AppUpdateChecker&) = delete;
    AppUpdateChecker& operator=(const AppUpdateChecker&) = delete;
    ~AppUpdateChecker();

    tamsel::UpdateChecker& checker() { return *checker_; }

    // A suite of its own beside the standard one: the model keeps the settings and the saved
    // session in the standard suite through its own copy of it, and a second copy of that file
    // writing the checker's keys would put back values the model has since changed.
    static std::string suiteName(const std::string& bundleIdentifier) { return bundleIdentifier + ".updates"; }

    // The offer as the terminal shows it while the window has no card for it.
    static std::string offerLine(const tamsel::OfferedUpdate& offer);

private:
    AppUpdateChecker(std::unique_ptr<platform::Defaults> defaults, AppModel& model, Parts parts);

    std::unique_ptr<platform::Defaults> defaults_;
    std::unique_ptr<tamsel::UpdateChecker> checker_;
};

}  // namespace lorvane
