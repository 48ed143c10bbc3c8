// SettingsStore: the one owner of the settings document, kept whole in one place chosen at
// creation: memory (sample mode), "preferences-v1.json" in a storage folder, or the data value
// "lorvane.preferences.v1" of the standard defaults. The window background also travels as the
// synced preference "lorvane.background".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/storage/SettingsEnvelope.h"
#include "Lorvane/storage/SettingsWriter.h"
#include "Platform/defaults/Defaults.h"
#include "TamselPreferences/PreferenceSync.h"

namespace lorvane {

class SettingsStore {
public:
    static constexpr std::uintmax_t maximumBytes = 262144;
    static constexpr const char* fileName = "preferences-v1.json";
    static constexpr const char* defaultsKey = "lorvane.preferences.v1";
    static constexpr const char* backgroundKey = "lorvane.background";
    static constexpr const char* releaseBundleIdentifier = "org.lorvane.Lorvane";

    class StoreError final : public Error {
    public:
        enum class Case { unsupportedVersion };
        static StoreError unsupportedVersion() { return StoreError(); }
        Case errorCase() const { return Case::unsupportedVersion; }
        std::string description() const override;
        std::string domain() const override { return "lorvane.SettingsStore.StoreError"; }
        int code() const override { return static_cast<int>(errorCase()); }

    private:
        StoreError() = default;
    };

    // What the store needs of the platform for its default configuration.
    struct Environment {
        // The standard defaults; the document lives there when no directory is given.
        platform::Defaults* standardDefaults = nullptr;
        std::optional<std::string> bundleIdentifier;
        // Makes the application's synced preference store; used only in the default
        // configuration of the release build.
        std::function<std::unique_ptr<tamsel::PreferenceSync>(platform::Defaults&)> makePreferenceSync;
    };

    // Where the document lives: in memory (nothing is kept after the store is gone), in a folder
    // as "preferences-v1.json", or in the standard defaults of the environment.
    class Location {
    public:
        static Location inMemory() { return Location(Kind::memory, {}); }
        static Location folder(std::filesystem::path folder) { return Location(Kind::folder, std::move(folder)); }
        static Location standardDefaults() { return Location(Kind::defaults, {}); }

        bool isInMemory() const { return kind_ == Kind::memory; }
        // Present for a document kept in a folder.
        std::optional<std::filesystem::path> folderPath() const {
            return kind_ == Kind::folder ? std::optional(folder_) : std::nullopt;
        }

    private:
        enum class Kind { memory, folder, defaults };
        Location(Kind kind, std::filesystem::path folder) : kind_(kind), folder_(std::move(folder)) {}
        Kind kind_;
        std::filesystem::path folder_;
    };

    // `preferenceStore`, when given, is used as it is and must outlive the settings store.
    SettingsStore(const Location& location, tamsel::PreferenceSync* preferenceStore, Environment environment);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored document with the synced background applied, or the first-run document when
    // nothing is stored. A stored document that is too large, of another version, with an
    // outbox over its limit or an invalid song, or not a document at all, throws.
    SettingsEnvelope load(bool firstRunImportLibrary);
    // Refuses a document of another version, over the size bound or with an invalid outbox;
    // writes it whole (a file atomically), then publishes the background when asked.
    void save(const SettingsEnvelope& envelope, bool publishBackground);
    // Checks and encodes the document at once, refusing it as save does, and answers its write.
    // The write of a file or of the defaults suite is left to the answer, which may run on another
    // thread, in the order the settings writer keeps (save stages too); memory is written here. A
    // write still waiting when the store goes is done by the store as it goes, in either place.
    SettingsWriter::Staged stage(const SettingsEnvelope& envelope);
    // The settings writer's takeBack and writtenSequence; memory refuses nothing and is written at once.
    std::optional<SettingsWriter::Refusal> takeBackRefusal();
    std::uint64_t writtenSequence() const;
    // Answers the document that holds every change staged after a refused one without it, as the
    // owner's take back makes it; nothing when no change follows the refused one.
    using TakeBack = std::function<std::optional<SettingsEnvelope>(const SettingsWriter::Refusal&)>;
    // Ends the writes as its owner goes, after any write under way: a refusal not taken back yet
    // is taken back with `takeBack` and what it answers written (a document stage would refuse is
    // not); otherwise the newest document, as the store's own end does.
    void close(const TakeBack& takeBack);
    // Hands the background to the other machines, as a save asked to publish it does.
    void publishBackground(AppBackground background);

    // Moves a stored document that does not load out of the way, beside it under another name,
    // so the next load starts from the first-run document. Returns where it went.
    std::optional<std::string> setAsideStoredDocument();

    // Called with a background that arrived from another machine.
    std::function<void(AppBackground)> onBackgroundChange;

private:
    // The document's bytes; throws as stage does for one it refuses.
    static std::string encoded(const SettingsEnvelope& envelope);
    SettingsEnvelope applyCloudBackground(SettingsEnvelope envelope) const;
    std::optional<AppBackground> syncedBackground() const;
    void cloudBackgroundChanged();

    platform::Defaults* defaults_ = nullptr;
    std::optional<std::filesystem::path> url_;
    std::optional<SettingsEnvelope> memory_;
    std::unique_ptr<tamsel::PreferenceSync> ownedCloud_;
    tamsel::PreferenceSync* cloud_ = nullptr;
    std::optional<UUID> observer_;
    std::shared_ptr<SettingsStore*> self_ = std::make_shared<SettingsStore*>(this);
    // The writes of a file or of the suite; none in memory. Its end closes them.
    std::unique_ptr<SettingsWriter> writer_;
    // The documents put in memory, numbered as the writer numbers its own.
    std::uint64_t memoryWrites_ = 0;
};

}  // namespace lorvane
