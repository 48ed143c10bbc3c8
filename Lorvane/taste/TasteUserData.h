// What Taste asks of the user-data model and its settings store: the snapshot and its one write
// path, the settings, and the rating fields of the settings envelope. The user-data model
// implements it (or an adapter over it does); tests use a double.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/AppSettings.h"
#include "LorvaneCore/model/RatingMutation.h"
#include "LorvaneCore/model/RecordingLookup.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "Lorvane/storage/SaveResult.h"

namespace lorvane {

class TasteUserData {
public:
    // The fields of the settings envelope Taste reads and writes; an adapter over the whole
    // envelope keeps the other fields as they are.
    struct RatingEnvelope {
        // Oldest first, at most 128.
        std::vector<RatingMutation> outbox;
        // The last recorded rating write.
        std::optional<Date> ratingsSyncedAt;

        bool operator==(const RatingEnvelope&) const = default;
    };

    virtual ~TasteUserData() = default;

    // UserData.snapshot: shared, never changed while shared.
    virtual RecordingLookup::Snapshot snapshot() const = 0;
    // UserData.saveSnapshot: publishes the snapshot at once (unless refused at once, which
    // settles false) and reports its own failures; the result settles once the commit ended.
    virtual SaveResult saveSnapshot(UserSnapshot snapshot, bool syncToCloud) = 0;
    // UserData.settings and UserData.settingsLoaded.
    virtual AppSettings settings() const = 0;
    virtual bool settingsLoaded() const = 0;
    // UserData.settingsEnvelope and UserData.setSettingsEnvelope (publishes without saving).
    virtual RatingEnvelope settingsEnvelope() const = 0;
    virtual void setSettingsEnvelope(RatingEnvelope envelope) = 0;
    // UserData.writeSettingsEnvelope: publishes the envelope at once and writes it off the main
    // loop, reporting its own failures (refused at once when the document cannot be stored).
    virtual SaveResult writeSettingsEnvelope(RatingEnvelope envelope) = 0;
    // The same write, whose failure the caller tells the user in its own words: the user data
    // puts the written envelope back but reports nothing.
    virtual SaveResult writeSettingsEnvelopeQuietly(RatingEnvelope envelope) = 0;
    // UserData.writtenSettingsEnvelope: what the settings document holds.
    virtual RatingEnvelope writtenSettingsEnvelope() const = 0;
};

}  // namespace lorvane
