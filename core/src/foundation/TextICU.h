// Small bridges between the core's UTF-8 text and ICU, shared by the text rules' sources.
#pragma once

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lorvane::text::detail {

// ICU reports a failure only when its data or memory is missing: the installation is broken.
inline void check(UErrorCode status, const char* what)
{
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU failed on ") + what + ": " + u_errorName(status));
}

// ICU counts in 32-bit lengths; a longer text would be cut short silently.
inline int32_t icuLength(std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long for the text rules");
    return static_cast<int32_t>(size);
}

inline icu::StringPiece piece(std::string_view s)
{
    return icu::StringPiece(s.data(), icuLength(s.size()));
}

// UTF-16 form; ill-formed UTF-8 becomes U+FFFD.
inline icu::UnicodeString unicode(std::string_view s)
{
    return icu::UnicodeString::fromUTF8(piece(s));
}

}  // namespace lorvane::text::detail
