// Turning the key-value store's change reports into changed keys and an issue.
#include "TamselPreferences/UbiquitousPreferenceStorage.h"

#include <QObject>

namespace tamsel {

using lorvane::platform::KeyValueStoreChange;

UbiquitousPreferenceStorage::UbiquitousPreferenceStorage(lorvane::platform::UbiquitousKeyValueStore& store,
                                                         lorvane::async::Executor& mainExecutor)
    : store_(store), executor_(mainExecutor) {
    // The lambda captures a bare this and has no receiver object, so the destructor must
    // disconnect it.
    observer_ = QObject::connect(&store_, &lorvane::platform::UbiquitousKeyValueStore::didChangeExternally,
                                 [this](const KeyValueStoreChange& change) { receive(change); });
}

UbiquitousPreferenceStorage::~UbiquitousPreferenceStorage() { QObject::disconnect(observer_); }

void UbiquitousPreferenceStorage::receive(const KeyValueStoreChange& change) {
    std::set<std::string> keys;
    // A report without a key list leaves the set empty, which PreferenceSync takes as every name.
    if (change.changedKeys) keys.insert(change.changedKeys->begin(), change.changedKeys->end());
    // Any other reason leaves the issue empty, so the next ordinary report clears an earlier quota
    // or account issue.
    std::optional<PreferenceCloudIssue> issue;
    if (change.reason == KeyValueStoreChange::quotaViolationChange) issue = PreferenceCloudIssue::quotaExceeded;
    if (change.reason == KeyValueStoreChange::accountChange) issue = PreferenceCloudIssue::accountChanged;
    std::weak_ptr<UbiquitousPreferenceStorage*> weak = self_;
    executor_.post([weak, keys = std::move(keys), issue] {
        const auto self = weak.lock();
        if (!self) return;
        UbiquitousPreferenceStorage& storage = **self;
        // Set before the handler runs, because PreferenceSync reads issue() during the merge it
        // starts. Setting it inside the job keeps the issue and its keys together.
        storage.issue_ = issue;
        if (storage.onExternalChange_) storage.onExternalChange_(keys);
    });
}

}  // namespace tamsel
