// Writes to the user defaults that swallow failures, as the preference store expects of a side.
#include "TamselPreferences/DefaultsPreferenceStorage.h"

namespace tamsel {

void DefaultsPreferenceStorage::setData(const std::string& bytes, const std::string& key) {
    try {
        defaults_.setData(key, bytes);
    } catch (const std::exception&) {
    }
}

void DefaultsPreferenceStorage::removeData(const std::string& key) {
    try {
        defaults_.remove(key);
    } catch (const std::exception&) {
    }
}

}  // namespace tamsel
