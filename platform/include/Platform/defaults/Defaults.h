// Defaults: one suite of typed preference values (data, string, date, Bool, integer) kept in
// "<suite>.json" in the container's Library/Preferences, written whole and atomically on change.
// Safe to use from several threads: a value written on one is read whole on another.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "LorvaneCore/foundation/Date.h"

namespace lorvane::platform {

class Defaults {
public:
    // Bytes are held in a std::string; no text encoding is implied.
    using Value = std::variant<std::string /* data */, std::u8string /* string */, Date, bool, std::int64_t>;

    // Suite files are a few kilobytes, but one may hold a saved queue of up to 8 MiB, in Base64;
    // anything larger is not one of ours, and a change that would make the file larger is refused.
    static constexpr std::uintmax_t maximumFileBytes = 16 * 1024 * 1024;

    // Reads "<suite>.json" in `preferencesFolder`. A file that cannot be read as a suite is
    // moved aside (never deleted, see `setAside`) and the suite starts empty.
    Defaults(std::filesystem::path preferencesFolder, std::string suiteName);
    // A suite that lives in memory only.
    Defaults() = default;
    // Moved only while no other thread uses either suite.
    Defaults(Defaults&& other) noexcept;
    Defaults& operator=(Defaults&& other) noexcept;

    // Each reads the value under `key` when it has that type; a value of another type reads as none.
    std::optional<std::string> data(const std::string& key) const;
    std::optional<std::string> string(const std::string& key) const;
    std::optional<Date> date(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;
    std::optional<std::int64_t> integer(const std::string& key) const;

    // Each writes the suite file at once; a failed write throws FileSystemError (file_too_large
    // for a file over the bound) and leaves both the file and the values held here as they were.
    void setData(const std::string& key, const std::string& bytes);
    void setString(const std::string& key, const std::string& text);
    void setDate(const std::string& key, Date date);
    void setBoolean(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void remove(const std::string& key);
    // Removes every value of the suite (its whole file content) in one write.
    void removeAll();

    // Where an unreadable suite file was moved at creation.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }
    // Absent for a suite in memory.
    const std::optional<std::filesystem::path>& file() const { return file_; }

private:
    void store(const std::string& key, std::optional<Value> value);
    std::string encoded(const std::map<std::string, Value>& values) const;

    std::optional<std::filesystem::path> file_;
    std::optional<std::filesystem::path> setAside_;
    // Guards the values; a write holds it only to copy them and to put the new ones in place.
    mutable std::mutex mutex_;
    // Writes (the values' change and the file's) take turns whole.
    std::mutex writing_;
    std::map<std::string, Value> values_;
};

}  // namespace lorvane::platform
