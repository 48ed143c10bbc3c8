// ICU builds both halves from skeletons; the glue comes from the locale's "at time" pattern where
// the locale data has one, since ICU's plain date-time pattern joins with a comma.
#include "Lorvane/preferences/PreferencesDateText.h"

#include "Lorvane/views/Localized.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>

#include <cstring>
#include <memory>

namespace lorvane {
namespace {

icu::UnicodeString toICU(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromICU(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The locale's "{1} 'at' {0}" pattern, found along the locale's parents, or the generator's own
// glue.
icu::UnicodeString glue(const icu::Locale& locale, const icu::DateTimePatternGenerator& generator) {
    char name[ULOC_FULLNAME_CAPACITY];
    std::strncpy(name, locale.getName(), sizeof name - 1);
    name[sizeof name - 1] = 0;
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        UResourceBundle* bundle = ures_open(nullptr, name, &status);
        bundle = ures_getByKey(bundle, "calendar", bundle, &status);
        bundle = ures_getByKey(bundle, "gregorian", bundle, &status);
        bundle = ures_getByKey(bundle, "DateTimePatterns%atTime", bundle, &status);
        icu::UnicodeString found;
        if (U_SUCCESS(status) && ures_getSize(bundle) > 1) {
            // Full, long, medium, short: the long glue is the one with the word ("at", "um"); the
            // medium one is a comma again.
            int32_t length = 0;
            const UChar* text = ures_getStringByIndex(bundle, 1, &length, &status);
            if (U_SUCCESS(status)) found = icu::UnicodeString(text, length);
        }
        ures_close(bundle);
        if (!found.isEmpty()) return found;
        char parent[ULOC_FULLNAME_CAPACITY];
        UErrorCode parentStatus = U_ZERO_ERROR;
        const int32_t length = uloc_getParent(name, parent, sizeof parent, &parentStatus);
        if (U_FAILURE(parentStatus) || length <= 0 || std::strcmp(parent, name) == 0) break;
        std::memcpy(name, parent, std::size_t(length) + 1);
    }
    // Older locale data has no such pattern: English still reads "at", other languages keep the
    // generator's glue rather than an English word.
    if (std::strcmp(locale.getLanguage(), "en") == 0) return icu::UnicodeString(u"{1} 'at' {0}");
    return generator.getDateTimeFormat();
}

}  // namespace

QString preferencesDateText(std::optional<Date> date, const QString& localeID, const QString& timeZone) {
    if (!date) return tr("Never");
    const icu::Locale locale(localeID.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return QString();
    const icu::UnicodeString datePattern = generator->getBestPattern("yMMMd", status);
    const icu::UnicodeString timePattern = generator->getBestPattern("jmm", status);
    icu::UnicodeString pattern = glue(locale, *generator);
    pattern.findAndReplace("{1}", datePattern);
    pattern.findAndReplace("{0}", timePattern);
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status)) return QString();
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(toICU(timeZone)));
    icu::UnicodeString out;
    formatter.format(UDate(date->timeIntervalSince1970() * 1000.0), out);
    // Newer locale data puts a narrow no-break space before "PM"; the panes read it as a space.
    return fromICU(out).replace(QChar(0x202F), QLatin1Char(' '));
}

QString preferencesDateText(std::optional<Date> date, const QLocale& locale) {
    return preferencesDateText(date, locale.name(), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

}  // namespace lorvane
