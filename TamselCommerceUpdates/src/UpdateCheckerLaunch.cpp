// The snapshot test on the launch arguments.
#include "TamselCommerceUpdates/UpdateCheckerLaunch.h"

#include <algorithm>

namespace tamsel {

bool launchWantsUpdateChecker(std::span<const std::string> launchArguments) {
    return std::none_of(launchArguments.begin(), launchArguments.end(),
                        [](const std::string& argument) { return argument.starts_with("--snapshot-"); });
}

}  // namespace tamsel
