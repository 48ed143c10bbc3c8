// PreferenceSync: named preferences kept on this machine and passed to the user's other machines
// through the cloud side, each as a PreferenceRecord merged by the winner rule. An account marker
// ties the local records to one account, so another account's values are never mixed in.
// Reports no errors: a failure ends in an absent value, nothing written, or its issue.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QMetaObject>

#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "Platform/cloud/UbiquitousKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "TamselPreferences/PreferenceAccountIdentity.h"
#include "TamselPreferences/PreferenceRecord.h"
#include "TamselPreferences/PreferenceStorage.h"

namespace tamsel {

// The account marker for an identity token: the stored marker while the stored token is the
// same bytes, else a new marker stored with the token. No token: no account.
PreferenceAccountIdentity preferenceAccountMarker(const std::optional<std::string>& identityToken,
                                                  lorvane::platform::Defaults& userDefaults);

class PreferenceSync {
public:
    using AccountProvider = std::function<PreferenceAccountIdentity()>;

    static constexpr const char* prefix = "syncedPreference.v1.";
    static constexpr const char* writerKey = "syncedPreference.writer";
    static constexpr const char* accountKey = "syncedPreference.account";
    static constexpr const char* accountMarkerKey = "syncedPreference.accountMarker";
    static constexpr const char* archivedAccountTokenKey = "syncedPreference.archivedAccountToken";
    // Records larger than this are not even decoded.
    static constexpr std::size_t maximumStoredBytes = 65536;

    // The general form: binds the stored account, merges every name and asks the cloud side to
    // synchronize.
    PreferenceSync(std::shared_ptr<PreferenceStorage> local, std::shared_ptr<PreferenceCloudStorage> cloud,
                   std::set<std::string> names, std::string writerID, PreferenceAccountIdentity account,
                   AccountProvider accountProvider = {});
    ~PreferenceSync();
    PreferenceSync(const PreferenceSync&) = delete;
    PreferenceSync& operator=(const PreferenceSync&) = delete;

    // The application's form: the user defaults as the local side, the key-value store as the
    // cloud side, the writer identifier kept in the defaults, the account from the store's
    // identity token, re-read whenever the identity changes.
    static std::unique_ptr<PreferenceSync> make(lorvane::platform::Defaults& userDefaults, std::set<std::string> names,
                                                lorvane::platform::UbiquitousKeyValueStore& store,
                                                lorvane::async::Executor& mainExecutor);

    // From the local side only; none for an unregistered name, an absent, unreadable or removed
    // record, or a payload that does not decode as T.
    template <class T>
    std::optional<T> value(const std::string& name) const {
        const auto payload = localPayload(name);
        if (!payload) return std::nullopt;
        try {
            return lorvane::json::decodeText<T>(*payload);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    bool isRemoved(const std::string& name) const;

    // Nothing happens when the value cannot be encoded or is over the payload limit.
    template <class T>
    void set(const T& value, const std::string& name) {
        std::string payload;
        try {
            payload = lorvane::json::encodeText(value);
        } catch (const std::exception&) {
            return;
        }
        if (payload.size() > PreferenceRecord::maximumPayloadBytes) return;
        writeSyncedPreference(std::move(payload), name);
    }
    void remove(const std::string& name) { writeSyncedPreference(std::nullopt, name); }

    lorvane::UUID addObserver(const std::string& name, std::function<void()> handler);
    void removeObserver(const lorvane::UUID& token);

    const std::optional<PreferenceCloudIssue>& issue() const { return issue_; }

    // Merges the names whose keys changed (all of them for an empty set).
    void mergeSyncedPreferences(const std::set<std::string>& changedKeys);

private:
    enum class Stored { absent, unreadable, readable };
    struct Lookup {
        Stored state = Stored::absent;
        std::optional<PreferenceRecord> record;
    };

    Lookup storedRecord(PreferenceStorage& storage, const std::string& name) const;
    std::optional<std::string> localPayload(const std::string& name) const;
    void writeSyncedPreference(std::optional<std::string> payload, const std::string& name);
    bool refreshAccount();
    void bindStoredAccount();
    void clearLocalRecords();
    void start();

    std::shared_ptr<PreferenceStorage> local_;
    std::shared_ptr<PreferenceCloudStorage> cloud_;
    std::set<std::string> keys_;
    std::string writerID_;
    PreferenceAccountIdentity account_;
    AccountProvider accountProvider_;
    QMetaObject::Connection identityObserver_;
    std::map<lorvane::UUID, std::pair<std::string, std::function<void()>>> observers_;
    std::optional<PreferenceCloudIssue> issue_;
    std::shared_ptr<PreferenceSync*> self_ = std::make_shared<PreferenceSync*>(this);
};

}  // namespace tamsel
