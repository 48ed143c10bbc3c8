// The synced preferences exist only where there is a cloud folder to carry them.
#include "Lorvane/app/SyncedPreferences.h"

#include "Lorvane/storage/SettingsStore.h"
#include "Platform/cloud/CloudFolder.h"

namespace lorvane {

// Ties the synced preferences to the chosen cloud folder. The first method makes the key-value
// store, or null without a folder; the second takes that pointer as it is and turns null into an
// empty factory, so callers must test the factory before calling it.
std::unique_ptr<platform::UbiquitousKeyValueStore> SyncedPreferences::keyValueStore(
    const std::filesystem::path& preferencesFolder, const QProcessEnvironment& process,
    const std::string& bundleIdentifier, std::shared_ptr<LogSink> logSink) {
    const auto folder = platform::CloudFolder::configured(preferencesFolder, process);
    if (!folder) return nullptr;
    return std::make_unique<platform::UbiquitousKeyValueStore>(*folder, bundleIdentifier, std::move(logSink));
}

SyncedPreferences::Factory SyncedPreferences::factory(platform::UbiquitousKeyValueStore* store,
                                                      async::Executor& mainExecutor) {
    if (store == nullptr) return {};
    // Only SettingsStore::backgroundKey is handed over for syncing. The executor is held by
    // reference and must outlive the factory too.
    return [store, &mainExecutor](platform::Defaults& defaults) {
        return tamsel::PreferenceSync::make(defaults, {SettingsStore::backgroundKey}, *store, mainExecutor);
    };
}

}  // namespace lorvane
