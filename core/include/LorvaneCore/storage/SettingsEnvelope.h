// The settings document, read and written whole: the switches, the pending rating writes, two
// dates and two dismissed-notice flags, with its JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/RatingMutation.h"

namespace lorvane {

struct SettingsEnvelope {
    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;
    AppSettings settings;
    // Oldest first; its owner keeps it within the limit.
    std::vector<RatingMutation> outbox;
    std::optional<Date> ratingsSyncedAt;
    std::optional<Date> libraryImportStartedAt;
    bool importWelcomeDismissed = false;
    bool listeningHistoryNoticeDismissed = false;

    // A first start: `importLibrary` as given, every other switch at its fresh value.
    static SettingsEnvelope firstRun(bool importLibrary);

    bool operator==(const SettingsEnvelope&) const = default;
};

}  // namespace lorvane

// "version", "settings" and "outbox" are required; the dates are written only when present; the
// two flags are always written and read as false when missing.
template <>
struct lorvane::json::Coding<lorvane::SettingsEnvelope> {
    static SettingsEnvelope decode(const Json& value);
    static void encode(Json& out, const SettingsEnvelope& value);
};
