// An on/off status and the name of the symbol image that shows it.
#pragma once

#include <string_view>

namespace lorvane {

enum class AppStatus { off, on };

constexpr std::string_view symbolName(AppStatus status) {
    return status == AppStatus::on ? "play.circle.fill" : "play.circle";
}

}  // namespace lorvane
