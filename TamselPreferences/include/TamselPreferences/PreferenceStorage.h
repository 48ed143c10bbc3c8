// The two sides a synced preference is kept on: a local storage, and a cloud storage that also
// reports changes made elsewhere and its current issue.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "TamselPreferences/PreferenceCloudIssue.h"

namespace tamsel {

class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;
    // Bytes are held in a std::string; no text encoding is implied.
    virtual std::optional<std::string> data(const std::string& key) = 0;
    virtual void setData(const std::string& bytes, const std::string& key) = 0;
    virtual void removeData(const std::string& key) = 0;
};

class PreferenceCloudStorage : public PreferenceStorage {
public:
    using ChangeHandler = std::function<void(const std::set<std::string>& changedKeys)>;

    // Runs on the main thread with the keys another machine changed.
    virtual void setOnExternalChange(ChangeHandler handler) = 0;
    // The issue of the last change report.
    virtual std::optional<PreferenceCloudIssue> issue() const = 0;
    // Asks for an exchange with the other machines soon.
    virtual void synchronize() = 0;
};

}  // namespace tamsel
