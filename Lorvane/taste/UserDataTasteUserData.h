// UserDataTasteUserData: Taste's view of the application's UserData: its snapshot and write path,
// its settings, and the rating fields of its settings envelope. Main thread only.
#pragma once

#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/TasteUserData.h"

namespace lorvane {

class UserDataTasteUserData final : public TasteUserData {
public:
    // userData outlives the adapter.
    explicit UserDataTasteUserData(UserData& userData);
    ~UserDataTasteUserData() override;
    UserDataTasteUserData(const UserDataTasteUserData&) = delete;
    UserDataTasteUserData& operator=(const UserDataTasteUserData&) = delete;

    RecordingLookup::Snapshot snapshot() const override;
    SaveResult saveSnapshot(UserSnapshot snapshot, bool syncToCloud) override;
    AppSettings settings() const override;
    bool settingsLoaded() const override;
    RatingEnvelope settingsEnvelope() const override;
    void setSettingsEnvelope(RatingEnvelope envelope) override;
    SaveResult writeSettingsEnvelope(RatingEnvelope envelope) override;
    SaveResult writeSettingsEnvelopeQuietly(RatingEnvelope envelope) override;
    RatingEnvelope writtenSettingsEnvelope() const override;

private:
    // The current envelope with the rating fields replaced; every other field kept.
    SettingsEnvelope merged(const RatingEnvelope& envelope) const;

    UserData& userData_;
};

}  // namespace lorvane
