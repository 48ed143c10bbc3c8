// UbiquitousKeyValueStore: small data values shared between the user's machines through
// "<cloud folder>/KeyValueStore/<bundle id>.json". Reports changes that came from elsewhere with
// the changed keys and a reason; without a cloud folder it keeps its values in memory only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFileSystemWatcher>
#include <QObject>

#include "LorvaneCore/foundation/Log.h"
#include "Platform/cloud/CloudAccount.h"

namespace lorvane::platform {

// What a change report carries; either part may be missing, as in the platform's report.
struct KeyValueStoreChange {
    enum Reason : std::int64_t { serverChange = 0, initialSyncChange = 1, quotaViolationChange = 2, accountChange = 3 };
    std::optional<std::vector<std::string>> changedKeys;
    std::optional<std::int64_t> reason;
};

class UbiquitousKeyValueStore final : public QObject {
    Q_OBJECT
public:
    static constexpr std::uintmax_t maximumBytes = 1024 * 1024;
    static constexpr std::size_t maximumKeys = 1024;

    // A change the shared file refuses stays here, pending, and is written again by the next
    // synchronisation; each refusal is written to `logSink` with its reason.
    UbiquitousKeyValueStore(std::optional<std::filesystem::path> cloudFolder, const std::string& bundleIdentifier,
                            std::shared_ptr<LogSink> logSink = nullptr, QObject* parent = nullptr);

    std::optional<std::string> data(const std::string& key) const;
    void setData(const std::string& key, const std::string& bytes);
    void remove(const std::string& key);
    // Writes what this machine changed and takes in what others wrote; false when the shared file
    // could not be read or written.
    bool synchronize();

    // The identity of the account the values belong to (the account's identity bytes).
    std::optional<std::string> identityToken() const { return account_.identityToken(); }

    const std::optional<std::filesystem::path>& file() const { return file_; }

signals:
    // Queued: delivered on the main loop after the change was taken in.
    void didChangeExternally(const lorvane::platform::KeyValueStoreChange& change);
    // The account file changed: the identity may be another one now.
    void identityDidChange();

private:
    enum class Outcome { unchanged, changed, refused };
    using Values = std::map<std::string, std::string>;

    std::optional<Values> readShared() const;
    void report(std::vector<std::string> keys, std::int64_t reason);
    void watch();
    void sharedFileChanged();

    CloudAccount account_;
    std::optional<std::filesystem::path> file_;
    std::optional<std::string> identity_;
    Values values_;
    // Keys set or removed here and not yet in the shared file; a removal is an absent value.
    std::map<std::string, std::optional<std::string>> pending_;
    QFileSystemWatcher watcher_;
    Log log_;
};

}  // namespace lorvane::platform

Q_DECLARE_METATYPE(lorvane::platform::KeyValueStoreChange)
