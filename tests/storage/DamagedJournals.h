// The ways a stored cloud journal is found damaged (its text turned into something else, or its
// cell emptied), and how a test puts one into a store's database.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Lorvane/storage/LocalStore.h"
#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/Statement.h"

namespace lorvane::test {

inline std::string storedJournalText(const std::filesystem::path& storeFolder) {
    platform::sqlite::Database database = platform::sqlite::Database::openFile(storeFolder / LocalStore::fileName);
    platform::sqlite::Statement statement = database.prepare("SELECT cloudJournal FROM StorageMetadataRecord;");
    if (!statement.step()) return {};
    return std::string(statement.bytes(0));
}

// One kind of damage: the text the stored journal's text is turned into, or none for NULL.
struct JournalDamage {
    const char* name;
    std::function<std::optional<std::string>(const std::string& journal)> text;
};

inline const std::vector<JournalDamage>& journalDamages() {
    static const std::vector<JournalDamage> all{
        {"cut in half", [](const std::string& j) { return std::optional(j.substr(0, j.size() / 2)); }},
        {"random bytes",
         [](const std::string&) {
             std::string bytes;
             unsigned state = 12345;
             for (int i = 0; i < 300; ++i) {
                 state = state * 1103515245u + 12345u;
                 bytes.push_back(static_cast<char>(state >> 16));
             }
             return std::optional(bytes);
         }},
        {"its first byte flipped",
         [](const std::string& j) {
             std::string flipped = j;
             flipped[0] = static_cast<char>(flipped[0] ^ 0x01);
             return std::optional(flipped);
         }},
        {"an empty array", [](const std::string&) { return std::optional<std::string>("[]"); }},
        {"a number", [](const std::string&) { return std::optional<std::string>("42"); }},
        {"an empty object", [](const std::string&) { return std::optional<std::string>("{}"); }},
        {"members of the wrong types",
         [](const std::string&) { return std::optional<std::string>(R"({"replica":42,"deviceID":true,"accountID":7})"); }},
        {"an empty text", [](const std::string&) { return std::optional<std::string>(""); }},
        {"a NULL cell", [](const std::string&) { return std::optional<std::string>(); }},
    };
    return all;
}

// Damages the journal of the closed store in `storeFolder`.
inline void damageJournal(const std::filesystem::path& storeFolder, const JournalDamage& damage) {
    const std::optional<std::string> text = damage.text(storedJournalText(storeFolder));
    platform::sqlite::Database database = platform::sqlite::Database::openFile(storeFolder / LocalStore::fileName);
    platform::sqlite::Statement statement = database.prepare("UPDATE StorageMetadataRecord SET cloudJournal = ?;");
    if (text) {
        statement.bindBlob(1, *text);
    } else {
        statement.bindNull(1);
    }
    statement.run();
}

}  // namespace lorvane::test
