// The text of an optional date in the preferences: "Never" when absent, else the locale's medium
// date and short time joined as the locale joins a date "at" a time ("Dec 10, 2025 at 6:04 PM").
#pragma once

#include "LorvaneCore/foundation/Date.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace lorvane {

// `locale` is an ICU locale id ("en_US"), `timeZone` an IANA zone id ("Europe/Berlin").
QString preferencesDateText(std::optional<Date> date, const QString& locale, const QString& timeZone);
// The same in the views' locale and the system's time zone.
QString preferencesDateText(std::optional<Date> date, const QLocale& locale);

}  // namespace lorvane
