// The stages' raw texts.
#include "Lorvane/playback/PlaybackHistoryDiagnostic.h"

#include <array>
#include <utility>

namespace lorvane {

namespace {

using Stage = PlaybackHistoryDiagnostic::Stage;
// One table serves both directions, rawValue searching it by stage and stageNamed by text, so a
// new stage needs a row here to be written and read back.
constexpr std::array stages{
    std::pair{Stage::consent, std::string_view("consent")},     std::pair{Stage::configured, std::string_view("configured")},
    std::pair{Stage::installed, std::string_view("installed")}, std::pair{Stage::ready, std::string_view("ready")},
    std::pair{Stage::observed, std::string_view("observed")},
};

}  // namespace

std::string_view PlaybackHistoryDiagnostic::rawValue(Stage stage) {
    for (const auto& [candidate, text] : stages) {
        if (candidate == stage) return text;
    }
    // Reached only by a stage without a row.
    return "observed";
}

std::optional<PlaybackHistoryDiagnostic::Stage> PlaybackHistoryDiagnostic::stageNamed(std::string_view rawValue) {
    for (const auto& [candidate, text] : stages) {
        if (text == rawValue) return candidate;
    }
    // Matching is exact and case-sensitive: "ready" is found, "Ready" gives none.
    return std::nullopt;
}

}  // namespace lorvane
