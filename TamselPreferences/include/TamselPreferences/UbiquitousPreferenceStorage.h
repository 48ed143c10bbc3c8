// The cloud side of the synced preferences: data values in the iCloud key-value store, with its
// change reports turned into changed keys and an issue.
#pragma once

#include <memory>

#include <QMetaObject>

#include "LorvaneAsync/Executor.h"
#include "Platform/cloud/UbiquitousKeyValueStore.h"
#include "TamselPreferences/PreferenceStorage.h"

namespace tamsel {

class UbiquitousPreferenceStorage final : public PreferenceCloudStorage {
public:
    // Change reports are passed on from a later job of `mainExecutor`, after the report's own
    // delivery has returned.
    UbiquitousPreferenceStorage(lorvane::platform::UbiquitousKeyValueStore& store,
                                lorvane::async::Executor& mainExecutor);
    ~UbiquitousPreferenceStorage() override;

    std::optional<std::string> data(const std::string& key) override { return store_.data(key); }
    void setData(const std::string& bytes, const std::string& key) override { store_.setData(key, bytes); }
    void removeData(const std::string& key) override { store_.remove(key); }

    void setOnExternalChange(ChangeHandler handler) override { onExternalChange_ = std::move(handler); }
    std::optional<PreferenceCloudIssue> issue() const override { return issue_; }
    void synchronize() override { store_.synchronize(); }

    // One change report of the store, as its notification delivers it.
    void receive(const lorvane::platform::KeyValueStoreChange& change);

private:
    lorvane::platform::UbiquitousKeyValueStore& store_;
    lorvane::async::Executor& executor_;
    ChangeHandler onExternalChange_;
    std::optional<PreferenceCloudIssue> issue_;
    QMetaObject::Connection observer_;
    // Jobs hold this weakly, so a report that arrives after the storage is gone does nothing.
    std::shared_ptr<UbiquitousPreferenceStorage*> self_ = std::make_shared<UbiquitousPreferenceStorage*>(this);
};

}  // namespace tamsel
