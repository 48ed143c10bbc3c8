// The defaults store as the saved session uses it: bytes under one key.
#pragma once

#include <optional>
#include <string>

namespace lorvane {

class SessionDefaults {
public:
    virtual ~SessionDefaults() = default;
    virtual std::optional<std::string> data(const std::string& key) const = 0;
    virtual void setData(const std::string& key, std::string bytes) = 0;
    virtual void removeObject(const std::string& key) = 0;
};

}  // namespace lorvane
