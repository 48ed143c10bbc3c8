// Text rules of the core on ICU: character classes, trimming, grapheme counts, casing and plain
// order. The collation-based rules live in TextCollation.cpp.
#include "LorvaneCore/foundation/Text.h"

#include "TextICU.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace lorvane::text {

namespace {

// U_GET_GC_MASK gives one bit for the code point's general category, so a single AND tests it
// against several categories at once.
bool hasCategory(char32_t c, uint32_t categoryMask)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & categoryMask) != 0;
}

// Decodes the code point at `i` and moves `i` past it.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    UChar32 c;
    // Needs i < s.size(). Ill-formed bytes come out as U+FFFD and i still moves on, so loops that
    // run until s.size() always end.
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(s.data()), i, s.size(), c);
    return static_cast<char32_t>(c);
}

// One forward pass: start stays at the first kept code point, end moves behind each kept one, so
// trimmed characters in the middle survive. For "  a b " the range is 2 to 5, giving "a b". When
// nothing is kept both stay 0 and the result is empty.
template <typename Predicate>
std::string trimming(std::string_view s, Predicate isTrimmed)
{
    std::size_t start = 0;
    std::size_t end = 0;
    bool seenKept = false;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t const at = i;
        if (isTrimmed(nextCodePoint(s, i)))
            continue;
        if (!seenKept) {
            start = at;
            seenKept = true;
        }
        end = i;
    }
    return std::string(s.substr(start, end - start));
}

bool isASCII(std::string_view s)
{
    for (char const byte : s) {
        // Plain char may be signed; without the cast bytes from 0x80 up could be negative and pass
        // as ASCII.
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

// ICU's character break iterator is costly to open; each thread keeps its own, used by one
// call at a time and reset on every use, so nothing of it is visible to callers.
icu::BreakIterator& characterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> const iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // If this throws, the thread's iterator counts as uninitialised and the next call tries to
        // create it again.
        detail::check(status, "character break iterator");
        return created;
    }();
    return *iterator;
}

icu::UnicodeString normalizedNFC(std::string_view s)
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    detail::check(status, "NFC normaliser");
    icu::UnicodeString normalized = nfc->normalize(detail::unicode(s), status);
    detail::check(status, "NFC normalisation");
    return normalized;
}

}  // namespace

std::u32string codePoints(std::string_view s)
{
    std::u32string result;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    result.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        result.push_back(nextCodePoint(s, i));
    return result;
}

bool isAlphanumeric(char32_t c)
{
    // Marks are included so that a combining accent counts along with its letter.
    return hasCategory(c, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK);
}

bool isWhitespace(char32_t c)
{
    // Tab is a control character by category, so the space separator mask alone would miss it.
    return c == U'\t' || hasCategory(c, U_GC_ZS_MASK);
}

bool isWhitespaceOrNewline(char32_t c)
{
    // The Z mask covers space, line and paragraph separators; U+0009 to U+000D and U+0085 are
    // controls and must be named.
    return (c >= U'\t' && c <= U'\r') || c == U'\u0085' || hasCategory(c, U_GC_Z_MASK);
}

bool isControlCharacter(char32_t c)
{
    // Format characters count too, so an emoji sequence joined with U+200D is reported as holding
    // one.
    return hasCategory(c, U_GC_CC_MASK | U_GC_CF_MASK);
}

std::string trimmingWhitespace(std::string_view s)
{
    return trimming(s, isWhitespace);
}

std::string trimmingWhitespaceAndNewlines(std::string_view s)
{
    return trimming(s, isWhitespaceOrNewline);
}

std::size_t graphemeCount(std::string_view s)
{
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUTF8(&text, s.data(), detail::icuLength(s.size()), &status);
    detail::check(status, "UTF-8 text");
    icu::BreakIterator& breaks = characterBreaks();
    breaks.setText(&text, status);
    detail::check(status, "character breaks");
    std::size_t count = 0;
    // first() stands on the boundary at 0, so each successful next() closes one grapheme: "e"
    // followed by U+0301 counts as 1, empty text as 0.
    breaks.first();
    while (breaks.next() != icu::BreakIterator::DONE)
        ++count;
    utext_close(&text);
    return count;
}

bool containsControlCharacters(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        if (isControlCharacter(nextCodePoint(s, i)))
            return true;
    }
    return false;
}

std::string uppercased(std::string_view s)
{
    std::string result;
    // The root locale keeps the result independent of the user's language. Full case mapping may
    // lengthen the text: "ß" becomes "SS".
    detail::unicode(s).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string lowercased(std::string_view s)
{
    std::string result;
    detail::unicode(s).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string asciiLowercased(std::string_view s)
{
    std::string result(s);
    for (char& c : result) {
        // Bytes of multi-byte UTF-8 sequences lie outside A to Z, so they pass through unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::strong_ordering compareStrings(std::string_view a, std::string_view b)
{
    // ASCII is its own normal form, and its byte order is its code point order.
    if (isASCII(a) && isASCII(b))
        return a.compare(b) <=> 0;
    // Code point order differs from UTF-16 unit order: U+10000 is stored with surrogates and would
    // otherwise sort before U+FF5E. Precomposed and decomposed "é" compare equal here.
    return normalizedNFC(a).compareCodePointOrder(normalizedNFC(b)) <=> 0;
}

}  // namespace lorvane::text
