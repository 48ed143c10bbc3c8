// One record of the cloud database: its type, name, change tag, plain fields kept as they were
// read, and its asset fields, each a file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lorvane::platform {

struct CloudRecord {
    std::string recordType;
    std::string recordName;
    // Set by the database on every save; absent for a record never saved.
    std::optional<std::string> recordChangeTag;
    // Fields other than assets, kept unchanged through a read and a save.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // Asset fields: on a read, the stored file; on a save, the file to store.
    std::map<std::string, std::filesystem::path> assets;
};

}  // namespace lorvane::platform
