// The folder-backed record store: record.json per record folder, assets named by change tag,
// compare-and-swap under a lock file, every write replacing a file at once.
#include "Platform/cloud/CloudDatabase.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <QLockFile>
#include <QString>

#include "LorvaneCore/foundation/UUID.h"
#include "Platform/AtomicFile.h"
#include "Platform/FileSystemError.h"
#include "Platform/cloud/CloudDatabaseError.h"

namespace lorvane::platform {

namespace {

using Json = nlohmann::ordered_json;

// Names taken from record files never lead out of the record's folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

CloudDatabaseError corrupt() { return CloudDatabaseError(CloudDatabaseError::Code::internalError); }

std::string text(const Json& document, const char* key) {
    const auto found = document.find(key);
    if (found == document.end() || !found->is_string()) throw corrupt();
    return found->get<std::string>();
}

}  // namespace

std::filesystem::path CloudDatabase::containerFolder(const std::filesystem::path& cloudFolder,
                                                     const std::string& containerIdentifier) {
    return cloudFolder / "CloudKit" / containerIdentifier;
}

std::filesystem::path CloudDatabase::recordFolder(const std::string& recordName) const {
    if (!isPlainName(recordName)) throw CloudDatabaseError(CloudDatabaseError::Code::unknownItem);
    return folder_ / recordName;
}

std::optional<CloudDatabase::Stored> CloudDatabase::read(const std::string& recordName) const {
    const std::filesystem::path folder = recordFolder(recordName);
    const auto contents = AtomicFile::read(folder / recordFileName, maximumRecordFileBytes);
    if (contents.oversized) throw corrupt();
    if (!contents.bytes) return std::nullopt;
    const Json document = Json::parse(*contents.bytes, nullptr, false);
    if (!document.is_object()) throw corrupt();
    Stored stored;
    CloudRecord& record = stored.record;
    record.recordType = text(document, "recordType");
    record.recordName = text(document, "recordName");
    record.recordChangeTag = text(document, "recordChangeTag");
    if (record.recordName != recordName || !isPlainName(*record.recordChangeTag)) throw corrupt();
    if (const auto fields = document.find("fields"); fields != document.end()) {
        if (!fields->is_object()) throw corrupt();
        record.fields = *fields;
    }
    if (const auto assets = document.find("assets"); assets != document.end()) {
        if (!assets->is_object()) throw corrupt();
        for (const auto& [field, file] : assets->items()) {
            if (!file.is_string() || !isPlainName(file.get<std::string>())) throw corrupt();
            record.assets.emplace(field, folder / file.get<std::string>());
        }
    }
    // Only a note for the clean-up of the next save, written by this program alone: what is not
    // plainly a file of this folder is passed over, never a reason to refuse the record.
    if (const auto previous = document.find("previousAssets"); previous != document.end() && previous->is_object()) {
        for (const auto& [field, file] : previous->items()) {
            if (file.is_string() && isPlainName(file.get<std::string>())) {
                stored.previousAssets.emplace(field, file.get<std::string>());
            }
        }
    }
    return stored;
}

CloudRecord CloudDatabase::fetch(const std::string& recordName) const {
    auto stored = read(recordName);
    if (!stored) throw CloudDatabaseError(CloudDatabaseError::Code::unknownItem);
    for (const auto& [field, file] : stored->record.assets) {
        std::error_code failed;
        if (!std::filesystem::is_regular_file(file, failed)) {
            throw CloudDatabaseError(CloudDatabaseError::Code::assetFileNotFound);
        }
    }
    return std::move(stored->record);
}

CloudRecord CloudDatabase::save(const CloudRecord& record) {
    const std::filesystem::path folder = recordFolder(record.recordName);
    AtomicFile::createFolders(folder);
    QLockFile lock(QString::fromStdString((folder / "record.lock").string()));
    if (!lock.lock()) throw FileSystemError(std::make_error_code(std::errc::resource_unavailable_try_again), folder);

    // A stored record that cannot be read counts as changed: it is never written over blindly.
    std::optional<Stored> stored;
    try {
        stored = read(record.recordName);
    } catch (const CloudDatabaseError&) {
        throw CloudDatabaseError(CloudDatabaseError::Code::serverRecordChanged);
    }
    const std::optional<std::string> storedTag = stored ? stored->record.recordChangeTag : std::nullopt;
    if (storedTag != record.recordChangeTag) {
        throw CloudDatabaseError(CloudDatabaseError::Code::serverRecordChanged,
                                 stored ? std::make_shared<const CloudRecord>(stored->record) : nullptr);
    }

    CloudRecord saved = record;
    saved.recordChangeTag = UUID::random().uuidString();
    saved.assets.clear();
    // A save that fails takes the assets it wrote away again: no record names them, and no later
    // save would ever remove them.
    struct WrittenAssets {
        std::vector<std::filesystem::path> files;
        bool kept = false;
        ~WrittenAssets() {
            if (kept) return;
            for (const auto& file : files) {
                std::error_code ignored;
                std::filesystem::remove(file, ignored);
            }
        }
    } written;
    Json assets = Json::object();
    for (const auto& [field, source] : record.assets) {
        if (!isPlainName(field)) throw CloudDatabaseError(CloudDatabaseError::Code::internalError);
        const std::string name = *saved.recordChangeTag + "." + field;
        const auto bytes = AtomicFile::read(source, std::numeric_limits<std::uintmax_t>::max());
        if (!bytes.bytes) throw CloudDatabaseError(CloudDatabaseError::Code::assetFileNotFound);
        AtomicFile::write(folder / name, *bytes.bytes);
        written.files.push_back(folder / name);
        assets[field] = name;
        saved.assets.emplace(field, folder / name);
    }
    // The assets of the record just replaced were ours to replace; files of any other name are
    // left alone, whoever put them there.
    const auto ownAssets = [](const CloudRecord& owner) {
        std::map<std::string, std::string> own;
        for (const auto& [field, file] : owner.assets) {
            const std::string name = file.filename().string();
            if (name == *owner.recordChangeTag + "." + field) own.emplace(field, name);
        }
        return own;
    };
    const std::map<std::string, std::string> replaced =
        stored ? ownAssets(stored->record) : std::map<std::string, std::string>();
    Json document = Json::object();
    document["recordType"] = saved.recordType;
    document["recordName"] = saved.recordName;
    document["recordChangeTag"] = *saved.recordChangeTag;
    document["fields"] = saved.fields;
    document["assets"] = assets;
    document["previousAssets"] = replaced;
    AtomicFile::write(folder / recordFileName, document.dump());
    written.kept = true;

    // The files of the record before the one replaced: a reader of that one has had a whole save
    // to read them. Only names this database gives assets ("<change tag>.<field>") are removed,
    // and none that a record now on disk still names.
    if (stored) {
        std::set<std::string> named;
        for (const auto& [field, name] : replaced) named.insert(name);
        for (const auto& [field, file] : saved.assets) named.insert(file.filename().string());
        for (const auto& [field, name] : stored->previousAssets) {
            if (named.count(name) != 0 || !name.ends_with("." + field) ||
                !UUID::parse(name.substr(0, name.size() - field.size() - 1))) {
                continue;
            }
            std::error_code ignored;
            std::filesystem::remove(folder / name, ignored);
        }
    }
    return saved;
}

}  // namespace lorvane::platform
