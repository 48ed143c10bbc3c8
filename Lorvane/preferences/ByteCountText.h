// Byte counts as the desktop shows file sizes: decimal units (1 KB = 1,000 bytes), whole kilobytes,
// one decimal for megabytes and two from gigabytes on, trailing zeros dropped, "Zero KB" for none.
// Counts of other things in the panes use the locale's grouped integer form.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace lorvane {

QString byteCountText(std::int64_t bytes, const QLocale& locale);
QString countText(std::int64_t count, const QLocale& locale);

}  // namespace lorvane
