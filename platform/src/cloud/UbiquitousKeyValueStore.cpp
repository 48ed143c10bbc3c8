// The shared key-value file: {"key": Base64 data}. Local changes are merged into the file under a
// lock; what others wrote is reported key by key. A shared file that cannot be read as one is
// input from another machine: refused, never written over and never removed.
#include "Platform/cloud/UbiquitousKeyValueStore.h"

#include <QByteArray>
#include <QLockFile>
#include <QMetaObject>
#include <nlohmann/json.hpp>

#include "Platform/AtomicFile.h"

namespace lorvane::platform {

namespace {

using Json = nlohmann::ordered_json;

std::uintmax_t encodedSize(const std::map<std::string, std::string>& values) {
    std::uintmax_t size = 0;
    for (const auto& [key, value] : values) size += key.size() + value.size();
    return size;
}

}  // namespace

UbiquitousKeyValueStore::UbiquitousKeyValueStore(std::optional<std::filesystem::path> cloudFolder,
                                                 const std::string& bundleIdentifier,
                                                 std::shared_ptr<LogSink> logSink, QObject* parent)
    : QObject(parent), account_(cloudFolder), log_("KeyValueStore", std::move(logSink)) {
    qRegisterMetaType<KeyValueStoreChange>();
    if (cloudFolder) file_ = *cloudFolder / "KeyValueStore" / (bundleIdentifier + ".json");
    identity_ = account_.identityToken();
    if (auto shared = readShared()) {
        values_ = std::move(*shared);
        std::vector<std::string> keys;
        for (const auto& [key, value] : values_) keys.push_back(key);
        if (!keys.empty()) report(std::move(keys), KeyValueStoreChange::initialSyncChange);
    }
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { sharedFileChanged(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { sharedFileChanged(); });
    watch();
}

std::optional<UbiquitousKeyValueStore::Values> UbiquitousKeyValueStore::readShared() const {
    if (!file_ || account_.status() != CloudAccountStatus::available) return std::nullopt;
    try {
        const auto contents = AtomicFile::read(*file_, maximumBytes * 2);
        if (contents.oversized) return std::nullopt;
        if (!contents.bytes) return Values();
        const Json document = Json::parse(*contents.bytes, nullptr, false);
        if (!document.is_object()) return std::nullopt;
        Values values;
        for (const auto& [key, value] : document.items()) {
            if (!value.is_string()) return std::nullopt;
            auto bytes = QByteArray::fromBase64Encoding(QByteArray::fromStdString(value.get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes) return std::nullopt;
            values.emplace(key, bytes.decoded.toStdString());
        }
        return values;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> UbiquitousKeyValueStore::data(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void UbiquitousKeyValueStore::setData(const std::string& key, const std::string& bytes) {
    values_.insert_or_assign(key, bytes);
    pending_.insert_or_assign(key, bytes);
    synchronize();
}

void UbiquitousKeyValueStore::remove(const std::string& key) {
    values_.erase(key);
    pending_.insert_or_assign(key, std::nullopt);
    synchronize();
}

bool UbiquitousKeyValueStore::synchronize() {
    if (!file_ || account_.status() != CloudAccountStatus::available) return false;
    const auto identity = account_.identityToken();
    if (identity != identity_) {
        // Another account: its values replace this one's, and what was pending here stays here.
        identity_ = identity;
        pending_.clear();
        auto shared = readShared();
        if (!shared) return false;
        std::vector<std::string> keys;
        for (const auto& [key, value] : *shared) keys.push_back(key);
        for (const auto& [key, value] : values_) {
            if (!shared->contains(key)) keys.push_back(key);
        }
        values_ = std::move(*shared);
        report(std::move(keys), KeyValueStoreChange::accountChange);
        return true;
    }
    std::error_code failed;
    std::filesystem::create_directories(file_->parent_path(), failed);
    QLockFile lock(QString::fromStdString(file_->string() + ".lock"));
    if (!lock.lock()) return false;
    auto shared = readShared();
    if (!shared) return false;
    Values merged = *shared;
    for (const auto& [key, value] : pending_) {
        if (value) {
            merged.insert_or_assign(key, *value);
        } else {
            merged.erase(key);
        }
    }
    std::vector<std::string> changedElsewhere;
    for (const auto& [key, value] : merged) {
        const auto known = values_.find(key);
        if (!pending_.contains(key) && (known == values_.end() || known->second != value)) changedElsewhere.push_back(key);
    }
    for (const auto& [key, value] : values_) {
        if (!merged.contains(key) && !pending_.contains(key)) changedElsewhere.push_back(key);
    }
    if (merged.size() > maximumKeys || encodedSize(merged) > maximumBytes) {
        // Over the quota nothing of this machine's is written; its values stay here.
        report({}, KeyValueStoreChange::quotaViolationChange);
        return false;
    }
    if (!pending_.empty()) {
        Json document = Json::object();
        for (const auto& [key, value] : merged) {
            document[key] = QByteArray::fromStdString(value).toBase64().toStdString();
        }
        try {
            AtomicFile::write(*file_, document.dump());
        } catch (const std::exception& error) {
            log_.error("Synced preferences not written, %{public}d kept to write again: error=%{public}s",
                       static_cast<int>(pending_.size()), std::string(error.what()));
            return false;
        }
        pending_.clear();
    }
    values_ = std::move(merged);
    if (!changedElsewhere.empty()) report(std::move(changedElsewhere), KeyValueStoreChange::serverChange);
    watch();
    return true;
}

void UbiquitousKeyValueStore::report(std::vector<std::string> keys, std::int64_t reason) {
    KeyValueStoreChange change{std::move(keys), reason};
    QMetaObject::invokeMethod(this, [this, change] { emit didChangeExternally(change); }, Qt::QueuedConnection);
}

void UbiquitousKeyValueStore::watch() {
    if (!file_) return;
    // Atomic replacement makes a new file, so the folder is watched as well as the files.
    for (const auto& path : {file_->parent_path(), *file_, file_->parent_path().parent_path() / CloudAccount::fileName}) {
        const QString text = QString::fromStdString(path.string());
        if (std::filesystem::exists(path) && !watcher_.files().contains(text) && !watcher_.directories().contains(text)) {
            watcher_.addPath(text);
        }
    }
}

void UbiquitousKeyValueStore::sharedFileChanged() {
    const auto identity = account_.identityToken();
    if (identity != identity_) emit identityDidChange();
    synchronize();
}

}  // namespace lorvane::platform
