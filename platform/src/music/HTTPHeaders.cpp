// Header fields kept in order; names compared without regard to ASCII case.
#include "Platform/music/HTTPHeaders.h"

#include <algorithm>

namespace lorvane::platform {

namespace {

// Stores fields as a flat list in which one name may occur several times. Adding appends, setting
// replaces every field of that name, and lookup joins the values of all matches in list order.
bool sameName(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

HTTPHeaders::HTTPHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

void HTTPHeaders::add(std::string name, std::string value) {
    fields_.push_back({std::move(name), std::move(value)});
}

void HTTPHeaders::set(std::string name, std::string value) {
    // Must run before add, which moves name away. The replacement lands at the end of the list,
    // not in the old field's place.
    std::erase_if(fields_, [&](const Field& field) { return sameName(field.name, name); });
    add(std::move(name), std::move(value));
}

std::optional<std::string> HTTPHeaders::value(std::string_view name) const {
    std::optional<std::string> joined;
    for (const Field& field : fields_) {
        if (!sameName(field.name, name)) {
            continue;
        }
        // Tests the optional, not its text, so an empty first value still counts: "" and then "b"
        // give ", b".
        if (joined) {
            *joined += ", ";
            *joined += field.value;
        } else {
            joined = field.value;
        }
    }
    return joined;
}

}  // namespace lorvane::platform
