// The synced preference store: reading records on either side, the account binding and refresh,
// merging the two sides by the winner rule, and writing new records.
#include "TamselPreferences/PreferenceSync.h"

#include <limits>

#include <QObject>

#include "TamselPreferences/DefaultsPreferenceStorage.h"
#include "TamselPreferences/UbiquitousPreferenceStorage.h"

namespace tamsel {

// Maps the opaque token to a random marker that stays the same while the stored token matches byte
// for byte. The rest of the sync compares only markers.
PreferenceAccountIdentity preferenceAccountMarker(const std::optional<std::string>& identityToken,
                                                  lorvane::platform::Defaults& userDefaults) {
    if (!identityToken) return PreferenceAccountIdentity::unavailable();
    // The token is opaque bytes from outside: compared as they are, never decoded.
    const auto storedToken = userDefaults.data(PreferenceSync::archivedAccountTokenKey);
    const auto storedMarker = userDefaults.data(PreferenceSync::accountMarkerKey);
    // Both values must be present. A differing token, or the loss of either value, leads to a new
    // marker, which PreferenceSync then treats as another account.
    if (storedToken && storedMarker && *storedToken == *identityToken) {
        return PreferenceAccountIdentity::account(*storedMarker);
    }
    const std::string marker = lorvane::UUID::random().uuidString();
    try {
        userDefaults.setData(PreferenceSync::archivedAccountTokenKey, *identityToken);
        userDefaults.setData(PreferenceSync::accountMarkerKey, marker);
    } catch (const std::exception&) {
    }
    return PreferenceAccountIdentity::account(marker);
}

PreferenceSync::PreferenceSync(std::shared_ptr<PreferenceStorage> local, std::shared_ptr<PreferenceCloudStorage> cloud,
                               std::set<std::string> names, std::string writerID, PreferenceAccountIdentity account,
                               AccountProvider accountProvider)
    : local_(std::move(local)),
      cloud_(std::move(cloud)),
      keys_(std::move(names)),
      writerID_(std::move(writerID)),
      account_(std::move(account)),
      accountProvider_(std::move(accountProvider)) {
    start();
}

PreferenceSync::~PreferenceSync() { QObject::disconnect(identityObserver_); }

// The order matters: binding first drops records left by another account, which the merge would
// otherwise copy into this account's cloud. The handler is in place before the merge, and
// synchronize comes last.
void PreferenceSync::start() {
    bindStoredAccount();
    // The handler holds the sync weakly because the shared cloud storage may outlive it.
    std::weak_ptr<PreferenceSync*> weak = self_;
    cloud_->setOnExternalChange([weak](const std::set<std::string>& keys) {
        if (const auto self = weak.lock()) (*self)->mergeSyncedPreferences(keys);
    });
    std::set<std::string> all;
    for (const auto& name : keys_) all.insert(prefix + name);
    mergeSyncedPreferences(all);
    cloud_->synchronize();
}

// The writer ID is reused across launches and made up only when none is stored. The defaults,
// store and executor are captured by reference, so they must outlive the returned object.
std::unique_ptr<PreferenceSync> PreferenceSync::make(lorvane::platform::Defaults& userDefaults,
                                                     std::set<std::string> names,
                                                     lorvane::platform::UbiquitousKeyValueStore& store,
                                                     lorvane::async::Executor& mainExecutor) {
    std::string writer = userDefaults.string(writerKey).value_or(lorvane::UUID::random().uuidString());
    try {
        userDefaults.setString(writerKey, writer);
    } catch (const std::exception&) {
    }
    auto provider = [&userDefaults, &store] { return preferenceAccountMarker(store.identityToken(), userDefaults); };
    auto sync = std::make_unique<PreferenceSync>(std::make_shared<DefaultsPreferenceStorage>(userDefaults),
                                                 std::make_shared<UbiquitousPreferenceStorage>(store, mainExecutor),
                                                 std::move(names), std::move(writer), provider(), provider);
    std::weak_ptr<PreferenceSync*> weak = sync->self_;
    // The connection has no receiver object to end it, so the destructor disconnects it. The merge
    // runs as a later executor job, and its empty key set means every name.
    sync->identityObserver_ =
        QObject::connect(&store, &lorvane::platform::UbiquitousKeyValueStore::identityDidChange, [weak, &mainExecutor] {
            mainExecutor.post([weak] {
                if (const auto self = weak.lock()) (*self)->mergeSyncedPreferences({});
            });
        });
    return sync;
}

// No bytes gives a lookup without a record. Oversized, malformed or invalid bytes give unreadable,
// which merging and writing both leave untouched. The size is checked before parsing, so oversized
// data never reaches the parser.
PreferenceSync::Lookup PreferenceSync::storedRecord(PreferenceStorage& storage, const std::string& name) const {
    const auto bytes = storage.data(prefix + name);
    if (!bytes) return {};
    if (bytes->size() > maximumStoredBytes) return {Stored::unreadable, std::nullopt};
    auto record = PreferenceRecord::decoded(*bytes);
    if (!record || !isValidPreferenceRecord(*record)) return {Stored::unreadable, std::nullopt};
    return {Stored::readable, std::move(record)};
}

// Reads the local side only. Nullopt covers an unknown name, no record, an unreadable record and a
// removal; isRemoved singles out the last.
std::optional<std::string> PreferenceSync::localPayload(const std::string& name) const {
    if (!keys_.contains(name)) return std::nullopt;
    const auto found = storedRecord(*local_, name);
    if (!found.record) return std::nullopt;
    return found.record->payload;
}

bool PreferenceSync::isRemoved(const std::string& name) const {
    if (!keys_.contains(name)) return false;
    const auto found = storedRecord(*local_, name);
    return found.record && !found.record->payload;
}

// Handlers run when a merge changes the local record of their name. The local store step in
// writeSyncedPreference does not call them.
lorvane::UUID PreferenceSync::addObserver(const std::string& name, std::function<void()> handler) {
    const auto token = lorvane::UUID::random();
    observers_.emplace(token, std::pair{name, std::move(handler)});
    return token;
}

void PreferenceSync::removeObserver(const lorvane::UUID& token) { observers_.erase(token); }

// Leaves the bound account marker in place, so callers decide whether to replace it.
void PreferenceSync::clearLocalRecords() {
    for (const auto& name : keys_) local_->removeData(prefix + name);
}

void PreferenceSync::bindStoredAccount() {
    if (account_.isIsolated()) return;
    if (account_.isUnavailable()) {
        // With no account reachable, records are kept if some account is bound to them. Without a
        // bound account their owner is unknown, so they are dropped.
        if (!local_->data(accountKey)) clearLocalRecords();
        return;
    }
    const std::string& marker = account_.asAccount()->marker;
    if (local_->data(accountKey) == marker) return;
    // Clear first, bind second: if the process stops in between, the next start clears again. The
    // other way round, old records would pass as the new account's.
    clearLocalRecords();
    local_->setData(marker, accountKey);
}

// Returns true when the cloud side may be used. Once accountChanged is set, every later refresh
// stops at the first line, so merges and writes stay off.
bool PreferenceSync::refreshAccount() {
    if (issue_ == PreferenceCloudIssue::accountChanged) return false;
    const PreferenceAccountIdentity current = accountProvider_ ? accountProvider_() : account_;
    if (const auto* account = current.asAccount(); account && !(account_ == current)) {
        const auto stored = local_->data(accountKey);
        // Another account's marker is bound, so its records go. The old marker stays stored, which
        // makes the next start clear again and bind the new account. An account that went away and
        // came back matches its marker and keeps its records.
        if (stored && *stored != account->marker) {
            clearLocalRecords();
            issue_ = PreferenceCloudIssue::accountChanged;
            return false;
        }
        if (!stored) clearLocalRecords();
        local_->setData(account->marker, accountKey);
    }
    account_ = current;
    if (account_.isUnavailable()) {
        issue_ = PreferenceCloudIssue::accountUnavailable;
        return false;
    }
    // Only the unavailable issue is lifted here; a quota issue stays until a merge gets past the
    // cloud's own report.
    if (issue_ == PreferenceCloudIssue::accountUnavailable) issue_.reset();
    return true;
}

void PreferenceSync::mergeSyncedPreferences(const std::set<std::string>& changedKeys) {
    // Taken before refreshAccount replaces account_. Changes may have been missed while the
    // account was unavailable, so the loop below then covers all names, whatever keys were passed.
    const bool wasUnavailable = account_.isUnavailable();
    if (!refreshAccount()) return;
    const bool verifiable = accountProvider_ && !account_.isIsolated();
    const auto cloudIssue = cloud_->issue();
    if (cloudIssue == PreferenceCloudIssue::quotaExceeded || cloudIssue == PreferenceCloudIssue::accountUnavailable) {
        issue_ = cloudIssue;
        return;
    }
    // With a provider, refreshAccount has just confirmed the account, so the cloud's report needs
    // no action. Without one, or for an isolated account, the report is taken at its word and
    // local records are dropped.
    if (cloudIssue == PreferenceCloudIssue::accountChanged && !verifiable) {
        issue_ = PreferenceCloudIssue::accountChanged;
        clearLocalRecords();
        return;
    }
    if (issue_ == PreferenceCloudIssue::accountChanged) return;
    issue_.reset();
    for (const auto& name : keys_) {
        const std::string key = prefix + name;
        if (!wasUnavailable && !changedKeys.empty() && !changedKeys.contains(key)) continue;
        const Lookup localRecord = storedRecord(*local_, name);
        const Lookup cloudRecord = storedRecord(*cloud_, name);
        // An unreadable record is never written over, on either side.
        if (localRecord.state == Stored::unreadable || cloudRecord.state == Stored::unreadable) continue;
        std::optional<PreferenceRecord> winner;
        if (localRecord.record && cloudRecord.record) {
            winner = resolvePreferenceRecords(*localRecord.record, *cloudRecord.record);
        } else {
            winner = localRecord.record ? localRecord.record : cloudRecord.record;
        }
        if (!winner) continue;
        const std::string encoded = winner->encoded();
        // Each side is written only where it differs from the winner, so a settled pair causes no
        // further writes. Local revision 3 against cloud 5 rewrites the local side and tells
        // observers; 5 against 3 writes only the cloud.
        if (!cloudRecord.record || !(*winner == *cloudRecord.record)) cloud_->setData(encoded, key);
        if (!localRecord.record || !(*winner == *localRecord.record)) {
            local_->setData(encoded, key);
            // A copy: a handler may add or remove observers.
            const auto observers = observers_;
            for (const auto& [token, observer] : observers) {
                if (observer.first == name) observer.second();
            }
        }
    }
}

// A nullopt payload records a removal. Unknown names and an empty writer ID are ignored.
void PreferenceSync::writeSyncedPreference(std::optional<std::string> payload, const std::string& name) {
    if (!keys_.contains(name) || writerID_.empty()) return;
    // If the account is back, this merge brings in cloud records before the new revision is
    // computed.
    if (account_.isUnavailable()) mergeSyncedPreferences({});
    // An unavailable account still allows a local write, while a changed account drops it.
    if (!refreshAccount() && issue_ != PreferenceCloudIssue::accountUnavailable) return;
    const bool cloudUsable = issue_ != PreferenceCloudIssue::accountUnavailable;
    Lookup cloudRecord;
    if (cloudUsable) {
        cloudRecord = storedRecord(*cloud_, name);
        if (cloudRecord.state == Stored::unreadable) return;
    }
    const Lookup localRecord = storedRecord(*local_, name);
    if (localRecord.state == Stored::unreadable) return;
    std::uint64_t revision = 0;
    if (localRecord.record && cloudRecord.record) {
        // The winner always has the higher revision, so the new record outranks both sides: local
        // 4 and cloud 7 give 8.
        revision = resolvePreferenceRecords(*localRecord.record, *cloudRecord.record).revision;
    } else if (localRecord.record || cloudRecord.record) {
        revision = (localRecord.record ? localRecord.record : cloudRecord.record)->revision;
    }
    // One more would wrap to 0, an invalid revision.
    if (revision == std::numeric_limits<std::uint64_t>::max()) return;
    const PreferenceRecord record(revision + 1, writerID_, std::move(payload));
    if (!isValidPreferenceRecord(record)) return;
    const std::string encoded = record.encoded();
    local_->setData(encoded, prefix + name);
    // With an issue such as an exceeded quota, the record stays local. A later merge can carry it
    // over, as its revision is higher.
    if (!issue_) cloud_->setData(encoded, prefix + name);
}

}  // namespace tamsel
