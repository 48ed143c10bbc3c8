// InMemoryUpdateDefaults: update defaults that live only as long as the object, for tests and for
// runs that must leave no state behind.
#pragma once

#include <map>
#include <string>

#include "TamselCommerceUpdates/UpdateDefaults.h"

namespace tamsel {

class InMemoryUpdateDefaults final : public UpdateDefaults {
public:
    std::optional<Value> object(std::string_view key) const override;
    void set(std::string_view key, Value value) override;
    void remove(std::string_view key) override;

    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace tamsel
