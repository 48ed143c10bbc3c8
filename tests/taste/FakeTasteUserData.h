// A user-data double for Taste: an in-memory snapshot and settings, a "settings file" that keeps
// the last saved envelope (what a restart would read), and switches for failing saves.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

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
    // No local store: snapshot saves are refused before they are queued.
    bool storeAvailable = true;
    // Saves are published and wait for finishCommits, as the store's writer holds them.
    bool holdCommits = false;
    // Settings writes fail: reported through `report`, and the published envelope goes back to
    // the stored one unless another was published since, as the user data does.
    bool settingsSaveFails = false;
    // Settings writes are published at once and wait for finishSettingsWrites.
    bool holdSettingsWrites = false;
    std::function<void(std::exception_ptr)> report;
    int snapshotSaves = 0;
    int settingsSaves = 0;

    RecordingLookup::Snapshot snapshot() const override { return current; }
    SaveResult saveSnapshot(UserSnapshot snapshot, bool) override {
        ++snapshotSaves;
        if (!storeAvailable) return SaveResult::refused();
        if (held.empty()) durable = current;
        current = std::make_shared<const UserSnapshot>(std::move(snapshot));
        if (!holdCommits) return SaveResult::settled(true);
        held.push_back(SaveResult());
        return held.back();
    }
    // Ends the held commits: durable, or refused by the store, which puts the last durable
    // snapshot back, as the user data does.
    void finishCommits(bool stored) {
        if (!stored) current = durable;
        std::vector<SaveResult> ending = std::move(held);
        held.clear();
        for (const SaveResult& result : ending) result.settle(stored);
    }
    AppSettings settings() const override { return currentSettings; }
    bool settingsLoaded() const override { return loaded; }
    RatingEnvelope settingsEnvelope() const override { return published; }
    void setSettingsEnvelope(RatingEnvelope envelope) override { published = std::move(envelope); }
    SaveResult writeSettingsEnvelope(RatingEnvelope envelope) override { return write(std::move(envelope), true); }
    SaveResult writeSettingsEnvelopeQuietly(RatingEnvelope envelope) override {
        return write(std::move(envelope), false);
    }
    SaveResult write(RatingEnvelope envelope, bool reports) {
        ++settingsSaves;
        published = envelope;
        SaveResult result;
        writes.push_back(HeldWrite{std::move(envelope), result, reports});
        if (!holdSettingsWrites) finishSettingsWrites();
        return result;
    }
    RatingEnvelope writtenSettingsEnvelope() const override { return stored; }
    void finishSettingsWrites() {
        std::vector<HeldWrite> ending = std::move(writes);
        writes.clear();
        for (const HeldWrite& write : ending) {
            if (settingsSaveFails) {
                if (report && write.reports) {
                    report(std::make_exception_ptr(std::runtime_error("settings file not writable")));
                }
                if (published == write.envelope) published = stored;
                write.result.settle(false);
                continue;
            }
            stored = write.envelope;
            write.result.settle(true);
        }
    }

    std::vector<SaveResult> held;
    struct HeldWrite {
        RatingEnvelope envelope;
        SaveResult result;
        bool reports = true;
    };
    std::vector<HeldWrite> writes;
    RecordingLookup::Snapshot durable = current;

    // A restart: the published envelope is what the file holds.
    void reload() { published = stored; }
};

}  // namespace lorvane::testing
