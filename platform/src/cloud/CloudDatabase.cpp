// The folder-backed record store: record.json per record folder, assets named by change tag,
// compare-and-swap under a lock file, every write replacing a file at once.
#include "Platform/cloud/CloudDatabase.h"

#include <algorithm>
#include <memory>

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

std::optional<CloudRecord> CloudDatabase::read(const std::string& recordName) const {
    const std::filesystem::path folder = recordFolder(recordName);
    const auto contents = AtomicFile::read(folder / recordFileName, maximumRecordFileBytes);
    if (contents.oversized) throw corrupt();
    if (!contents.bytes) return std::nullopt;
    const Json document = Json::parse(*contents.bytes, nullptr, false);
    if (!document.is_object()) throw corrupt();
    CloudRecord record;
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
    return record;
}

CloudRecord CloudDatabase::fetch(const std::string& recordName) const {
    auto record = read(recordName);
    if (!record) throw CloudDatabaseError(CloudDatabaseError::Code::unknownItem);
    for (const auto& [field, file] : record->assets) {
        std::error_code failed;
        if (!std::filesystem::is_regular_file(file, failed)) {
            throw CloudDatabaseError(CloudDatabaseError::Code::assetFileNotFound);
        }
    }
    return *record;
}

CloudRecord CloudDatabase::save(const CloudRecord& record) {
    const std::filesystem::path folder = recordFolder(record.recordName);
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) throw FileSystemError(failed, folder);
    QLockFile lock(QString::fromStdString((folder / "record.lock").string()));
    if (!lock.lock()) throw FileSystemError(std::make_error_code(std::errc::resource_unavailable_try_again), folder);

    // A stored record that cannot be read counts as changed: it is never written over blindly.
    std::optional<CloudRecord> stored;
    try {
        stored = read(record.recordName);
    } catch (const CloudDatabaseError&) {
        throw CloudDatabaseError(CloudDatabaseError::Code::serverRecordChanged);
    }
    const std::optional<std::string> storedTag = stored ? stored->recordChangeTag : std::nullopt;
    if (storedTag != record.recordChangeTag) {
        throw CloudDatabaseError(CloudDatabaseError::Code::serverRecordChanged,
                                 stored ? std::make_shared<const CloudRecord>(*stored) : nullptr);
    }

    CloudRecord saved = record;
    saved.recordChangeTag = UUID::random().uuidString();
    saved.assets.clear();
    Json assets = Json::object();
    for (const auto& [field, source] : record.assets) {
        if (!isPlainName(field)) throw CloudDatabaseError(CloudDatabaseError::Code::internalError);
        const std::string name = *saved.recordChangeTag + "." + field;
        const auto bytes = AtomicFile::read(source, std::numeric_limits<std::uintmax_t>::max());
        if (!bytes.bytes) throw CloudDatabaseError(CloudDatabaseError::Code::assetFileNotFound);
        AtomicFile::write(folder / name, *bytes.bytes);
        assets[field] = name;
        saved.assets.emplace(field, folder / name);
    }
    Json document = Json::object();
    document["recordType"] = saved.recordType;
    document["recordName"] = saved.recordName;
    document["recordChangeTag"] = *saved.recordChangeTag;
    document["fields"] = saved.fields;
    document["assets"] = assets;
    AtomicFile::write(folder / recordFileName, document.dump());

    // The assets of the record just replaced were ours to replace; files of any other name are
    // left alone, whoever put them there.
    if (stored) {
        for (const auto& [field, file] : stored->assets) {
            if (file.filename().string() == *stored->recordChangeTag + "." + field) std::filesystem::remove(file, failed);
        }
    }
    return saved;
}

}  // namespace lorvane::platform
