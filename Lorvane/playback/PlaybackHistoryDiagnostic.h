// One report of the listening-history consent: the stage, what was asked, what the player's
// queue says, and whether the player played.
#pragma once

#include <optional>
#include <string_view>

namespace lorvane {

struct PlaybackHistoryDiagnostic {
    enum class Stage { consent, configured, installed, ready, observed };

    static std::string_view rawValue(Stage stage);
    static std::optional<Stage> stageNamed(std::string_view rawValue);

    Stage stage = Stage::consent;
    bool requested = false;
    // Absent when the player was not consulted.
    std::optional<bool> applied;
    // Absent when not sampled.
    std::optional<bool> playing;

    bool operator==(const PlaybackHistoryDiagnostic&) const = default;
};

}  // namespace lorvane
