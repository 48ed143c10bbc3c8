// Text rules of the core on UTF-8 strings: character classes, trimming, user-perceived character
// counts, casing, the fixed collation of texts shown to the user, containment and plain order.
#pragma once

#include <compare>
#include <string>
#include <string_view>

// Every function takes UTF-8. Ill-formed bytes never fail: each maximal ill-formed subsequence
// reads as one U+FFFD, and functions that build new text write it as U+FFFD.
namespace lorvane::text {

// The code points of `s`, in order.
std::u32string codePoints(std::string_view s);

// Unicode general categories L, M and N.
bool isAlphanumeric(char32_t c);
// Category Zs and U+0009.
bool isWhitespace(char32_t c);
// Categories Zs, Zl and Zp, U+0009 to U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);
// Categories Cc and Cf.
bool isControlCharacter(char32_t c);

// `s` without the leading and trailing code points that are white space.
std::string trimmingWhitespace(std::string_view s);
// `s` without the leading and trailing code points that are white space or line breaks.
std::string trimmingWhitespaceAndNewlines(std::string_view s);

// The number of user-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view s);

// Whether any code point of `s` is a control or format character.
bool containsControlCharacters(std::string_view s);

// Full case mappings of the root locale, whatever the process locale is.
std::string uppercased(std::string_view s);
std::string lowercased(std::string_view s);
// Only A to Z mapped to a to z: the case rule of texts that are ASCII by definition (URL schemes
// and hosts, storefront codes).
std::string asciiLowercased(std::string_view s);

// The fixed order of texts shown to the user: case and diacritics ignored, digit runs compared
// by value ("Track 1" < "track 2" < "Track 10", "Émile" equivalent to "Emile").
std::weak_ordering compareLocalized(std::string_view a, std::string_view b);

// A sort key whose byte order (std::string's operator<) is the order of compareLocalized: equal
// keys for equivalent texts. A key ends with one zero byte, which no other byte of it equals,
// so keys joined one after another compare field by field.
std::string collationKey(std::string_view s);

// Whether `needle` occurs in `haystack` when case and diacritics are ignored. An empty needle
// is contained in nothing.
bool localizedStandardContains(std::string_view haystack, std::string_view needle);

// Plain text order: both texts in Unicode normalisation form C, then code point by code point,
// so canonically equivalent texts are equal.
std::strong_ordering compareStrings(std::string_view a, std::string_view b);

}  // namespace lorvane::text
