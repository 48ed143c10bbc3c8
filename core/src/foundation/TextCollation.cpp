// The collation-based text rules on ICU: the fixed order of texts shown to the user, its sort
// keys, and containment that ignores case and diacritics.
#include "LorvaneCore/foundation/Text.h"

#include "TextICU.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <algorithm>
#include <memory>

namespace lorvane::text {

namespace {

// The root collator at primary strength: letters compare by base letter, so case and
// diacritics count for nothing. Not ICU's "en_US_POSIX" collator, whose tailoring orders every
// capital before every lower-case letter.
std::unique_ptr<icu::RuleBasedCollator> makeCollator(UColAttributeValue numeric)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    detail::check(status, "root collator");
    collator->setStrength(icu::Collator::PRIMARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, numeric, status);
    detail::check(status, "collator attributes");
    std::unique_ptr<icu::RuleBasedCollator> ruleBased(dynamic_cast<icu::RuleBasedCollator*>(collator.get()));
    if (!ruleBased)
        detail::check(U_UNSUPPORTED_ERROR, "root collator");
    collator.release();
    return ruleBased;
}

// Opening a collator is costly, so each thread keeps one; it is never changed after it is made.
const icu::Collator& fixedCollator()
{
    thread_local std::unique_ptr<icu::RuleBasedCollator> const collator = makeCollator(UCOL_ON);
    return *collator;
}

// Containment searches collation elements of the root collator at primary strength, without
// numeric ordering so that "1" is found in "10". ICU's search is stateful and costly to open:
// each thread keeps one, opened on first use (it needs a text and a pattern) and remembering
// its pattern, since a filter tries one needle against many texts.
struct Containment {
    std::unique_ptr<icu::RuleBasedCollator> collator = makeCollator(UCOL_OFF);
    std::unique_ptr<icu::StringSearch> search;
    std::string needle;
};

bool collatedContains(Containment& containment, const icu::UnicodeString& haystack, std::string_view needle)
{
    UErrorCode status = U_ZERO_ERROR;
    if (!containment.search) {
        containment.search = std::make_unique<icu::StringSearch>(
            detail::unicode(needle), haystack, containment.collator.get(), nullptr, status);
        detail::check(status, "string search");
        containment.needle = needle;
    } else {
        if (needle != containment.needle) {
            containment.search->setPattern(detail::unicode(needle), status);
            detail::check(status, "search pattern");
            containment.needle = needle;
        }
        containment.search->setText(haystack, status);
        detail::check(status, "search text");
    }
    int32_t const match = containment.search->first(status);
    detail::check(status, "search");
    return match != USEARCH_DONE;
}

// Among printable ASCII characters the root collator at primary strength tells apart exactly
// what ignoring letter case tells apart, and none of them combines with a neighbour, so a plain
// search finds the same matches as the collation search, many times faster.
bool isPrintableASCII(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool containsIgnoringASCIICase(std::string_view haystack, std::string_view needle)
{
    auto const lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto const match = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                   [&lower](char a, char b) { return lower(a) == lower(b); });
    return match != haystack.end();
}

}  // namespace

std::weak_ordering compareLocalized(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult const order = fixedCollator().compareUTF8(detail::piece(a), detail::piece(b), status);
    detail::check(status, "collation");
    if (order == UCOL_LESS)
        return std::weak_ordering::less;
    if (order == UCOL_GREATER)
        return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

std::string collationKey(std::string_view s)
{
    icu::UnicodeString const text = detail::unicode(s);
    std::string key(static_cast<std::size_t>(text.length()) * 2 + 8, '\0');
    for (;;) {
        int32_t const length = fixedCollator().getSortKey(
            text, reinterpret_cast<uint8_t*>(key.data()), detail::icuLength(key.size()));
        if (length == 0)
            detail::check(U_INTERNAL_PROGRAM_ERROR, "sort key");
        bool const fitted = static_cast<std::size_t>(length) <= key.size();
        key.resize(static_cast<std::size_t>(length));
        if (fitted)
            return key;
    }
}

bool localizedStandardContains(std::string_view haystack, std::string_view needle)
{
    if (needle.empty() || haystack.empty())
        return false;
    if (isPrintableASCII(haystack) && isPrintableASCII(needle))
        return containsIgnoringASCIICase(haystack, needle);
    thread_local Containment containment;
    return collatedContains(containment, detail::unicode(haystack), needle);
}

}  // namespace lorvane::text
