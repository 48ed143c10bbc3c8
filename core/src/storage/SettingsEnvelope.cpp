// The settings document's first-run value and JSON form.
#include "LorvaneCore/storage/SettingsEnvelope.h"

namespace lorvane {

// Moves the settings document between its in-memory form and JSON. A first run starts from the
// default envelope and sets only the caller's import choice. Encoding and decoding must use the
// same key names, since decode looks up by name what encode wrote.
SettingsEnvelope SettingsEnvelope::firstRun(bool importLibrary) {
    SettingsEnvelope envelope;
    envelope.settings.importLibrary = importLibrary;
    return envelope;
}

}  // namespace lorvane

namespace lorvane::json {

SettingsEnvelope Coding<SettingsEnvelope>::decode(const Json& value) {
    expectObject(value);
    SettingsEnvelope envelope;
    // These three members must be present: without one of them the decode fails instead of filling
    // in a default.
    envelope.version = required<std::int64_t>(value, "version");
    envelope.settings = required<AppSettings>(value, "settings");
    envelope.outbox = required<std::vector<RatingMutation>>(value, "outbox");
    envelope.ratingsSyncedAt = optional<Date>(value, "ratingsSyncedAt");
    envelope.libraryImportStartedAt = optional<Date>(value, "libraryImportStartedAt");
    // An absent flag counts as not dismissed, although encode writes both flags even when false.
    envelope.importWelcomeDismissed = optional<bool>(value, "importWelcomeDismissed", false);
    envelope.listeningHistoryNoticeDismissed = optional<bool>(value, "listeningHistoryNoticeDismissed", false);
    return envelope;
}

void Coding<SettingsEnvelope>::encode(Json& out, const SettingsEnvelope& value) {
    // Replaces whatever the caller's value held, so no earlier member survives.
    out = Json::object();
    put(out, "version", value.version);
    put(out, "settings", value.settings);
    put(out, "outbox", value.outbox);
    putIfPresent(out, "ratingsSyncedAt", value.ratingsSyncedAt);
    putIfPresent(out, "libraryImportStartedAt", value.libraryImportStartedAt);
    put(out, "importWelcomeDismissed", value.importWelcomeDismissed);
    put(out, "listeningHistoryNoticeDismissed", value.listeningHistoryNoticeDismissed);
}

}  // namespace lorvane::json
