// The catalog identifier check.
#include "LorvaneCore/catalog/CatalogIdentifier.h"

namespace lorvane {

// Accepts 1 to 256 bytes of ASCII letters, digits, dots and hyphens with at least one letter or
// digit: "pl.a-1" passes, while "..", "a/b" and an empty text fail.
bool isValidCatalogID(std::string_view text) {
    if (text.empty() || text.size() > 256) return false;
    bool hasLetterOrDigit = false;
    for (const char raw : text) {
        const auto c = static_cast<unsigned char>(raw);
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '-') return false;
        hasLetterOrDigit = hasLetterOrDigit || letterOrDigit;
    }
    return hasLetterOrDigit;
}

}  // namespace lorvane
