// SyncedPreferences: the key-value store in the chosen cloud folder and the factory of the
// settings store's synced preference store over it, which carries the window background.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QProcessEnvironment>

#include "LorvaneAsync/Executor.h"
#include "Platform/cloud/UbiquitousKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "TamselPreferences/PreferenceSync.h"

namespace lorvane {

struct SyncedPreferences {
    using Factory = std::function<std::unique_ptr<tamsel::PreferenceSync>(platform::Defaults&)>;

    // The store shared with the user's other machines, writing its refusals to `logSink`; none
    // without a chosen cloud folder.
    static std::unique_ptr<platform::UbiquitousKeyValueStore> keyValueStore(
        const std::filesystem::path& preferencesFolder, const QProcessEnvironment& process,
        const std::string& bundleIdentifier, std::shared_ptr<LogSink> logSink);
    // Makes the synced preference store of the background over store, which must outlive what it
    // makes; none without a store.
    static Factory factory(platform::UbiquitousKeyValueStore* store, async::Executor& mainExecutor);
};

}  // namespace lorvane
