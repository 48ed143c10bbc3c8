// Resolves a system symbol name (as the screens name them, "hand.thumbsup.fill", "3.circle") to a
// bundled icon; the numbered circles are a circle with the number drawn inside.
#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace tamsel {

class SymbolCatalog {
public:
    struct Resolved {
        QString resource;  // the icon file in the resources
        QString inset;     // text drawn inside the icon ("3" for "3.circle"), empty for none
    };

    // Absent for a name the table does not know.
    static std::optional<Resolved> resolve(std::string_view name);

    // Every named symbol of the table (the numbered circles are not listed).
    static std::vector<std::string_view> names();
};

}  // namespace tamsel
