// The check a catalog identifier passes before it enters a web request path.
#pragma once

#include <string_view>

namespace lorvane {

// Up to 256 ASCII letters, digits, dots and hyphens, with at least one letter or digit: an
// identifier of dots and hyphens alone ("..", "-") would name another path, not an item.
bool isValidCatalogID(std::string_view text);

}  // namespace lorvane
