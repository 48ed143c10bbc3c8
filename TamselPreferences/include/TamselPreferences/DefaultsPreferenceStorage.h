// The local side of the synced preferences: data values in the user defaults.
#pragma once

#include "Platform/defaults/Defaults.h"
#include "TamselPreferences/PreferenceStorage.h"

namespace tamsel {

class DefaultsPreferenceStorage final : public PreferenceStorage {
public:
    explicit DefaultsPreferenceStorage(lorvane::platform::Defaults& defaults) : defaults_(defaults) {}

    std::optional<std::string> data(const std::string& key) override { return defaults_.data(key); }
    // A write the defaults cannot make leaves the key as it was; the store reports no errors.
    void setData(const std::string& bytes, const std::string& key) override;
    void removeData(const std::string& key) override;

private:
    lorvane::platform::Defaults& defaults_;
};

}  // namespace tamsel
