// HTTPHeaders: the header fields of a web request or answer, in order, looked up by name without
// regard to case.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorvane::platform {

class HTTPHeaders {
public:
    struct Field {
        std::string name;
        std::string value;

        friend bool operator==(const Field&, const Field&) = default;
    };

    HTTPHeaders() = default;
    HTTPHeaders(std::initializer_list<Field> fields);

    // Keeps earlier fields of the same name (an answer may repeat a field).
    void add(std::string name, std::string value);
    // Replaces every field of that name.
    void set(std::string name, std::string value);

    // The value of the field named name in any case; repeated fields joined with ", ".
    std::optional<std::string> value(std::string_view name) const;

    const std::vector<Field>& fields() const { return fields_; }

    friend bool operator==(const HTTPHeaders&, const HTTPHeaders&) = default;

private:
    std::vector<Field> fields_;
};

}  // namespace lorvane::platform
