// A user-data double for Taste: an in-memory snapshot and settings, a "settings file" that keeps
// the last saved envelope (what a restart would read), and switches for failing saves.
#pragma once

#include <memory>
#include <stdexcept>

#include "Lorvane/taste/TasteUserData.h"

namespace lorvane::testing {

class FakeTasteUserData final : public TasteUserData {
public:
    RecordingLookup::Snapshot current = std::make_shared<const UserSnapshot>();
    AppSettings currentSettings = AppSettings(false, true, true, AppBackground::none, false, true);
    bool loaded = true;
    RatingEnvelope published;
    // What the settings file holds.
    RatingEnvelope stored;
    // No local store: snapshot saves fail.
    bool storeAvailable = true;
    // Settings saves throw.
    bool settingsSaveFails = false;
    int snapshotSaves = 0;
    int settingsSaves = 0;

    RecordingLookup::Snapshot snapshot() const override { return current; }
    SaveResult saveSnapshot(UserSnapshot snapshot, bool) override {
        ++snapshotSaves;
        if (!storeAvailable) return SaveResult::settled(false);
        current = std::make_shared<const UserSnapshot>(std::move(snapshot));
        return SaveResult::settled(true);
    }
    AppSettings settings() const override { return currentSettings; }
    bool settingsLoaded() const override { return loaded; }
    RatingEnvelope settingsEnvelope() const override { return published; }
    void setSettingsEnvelope(RatingEnvelope envelope) override { published = std::move(envelope); }
    void saveSettingsEnvelope(const RatingEnvelope& envelope) override {
        ++settingsSaves;
        if (settingsSaveFails) throw std::runtime_error("settings file not writable");
        stored = envelope;
    }

    // A restart: the published envelope is what the file holds.
    void reload() { published = stored; }
};

}  // namespace lorvane::testing
