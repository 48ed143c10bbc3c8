// The unit is chosen after rounding, so 999,999 bytes reads "1 MB" rather than "1,000 KB".
#include "Lorvane/preferences/ByteCountText.h"

#include "Lorvane/views/Localized.h"

#include <array>
#include <cmath>

namespace lorvane {
namespace {

struct Unit {
    const char* name;
    int fractionDigits;
};

constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

QString number(double value, int fractionDigits, const QLocale& locale) {
    QString text = locale.toString(value, 'f', fractionDigits);
    // Only text with a fraction is trimmed; whole numbers must keep their zeros, or 100 would
    // become 1. With two digits 1.50 becomes 1.5, and 2.00 first loses its zeros and then the
    // decimal point left at the end.
    if (fractionDigits > 0) {
        const QString point = locale.decimalPoint();
        while (text.endsWith(locale.zeroDigit())) text.chop(locale.zeroDigit().size());
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

}  // namespace

QString byteCountText(std::int64_t bytes, const QLocale& locale) {
    if (bytes == 0) return tr("Zero KB");
    // The magnitude is taken as a double, because negating the smallest 64-bit integer would
    // overflow.
    const double magnitude = std::fabs(double(bytes));
    if (magnitude < 1000) {
        return (magnitude == 1 ? tr("%1 byte") : tr("%1 bytes")).arg(locale.toString(qlonglong(bytes)));
    }
    std::size_t index = 0;
    double value = double(bytes) / 1000.0;
    // Each pass rounds to the unit's own digits and moves on if that reaches 1000. 999,960,000
    // bytes is 999.96 MB, which rounds to 1000.0, so it goes on to 0.99996 GB and reads "1 GB".
    // The last unit ends the loop whatever the value, keeping the index in range.
    for (;;) {
        const double scale = std::pow(10.0, units[index].fractionDigits);
        const double rounded = std::round(value * scale) / scale;
        if (std::fabs(rounded) < 1000 || index + 1 == units.size()) {
            return QStringLiteral("%1 %2").arg(number(rounded, units[index].fractionDigits, locale),
                                               tr(units[index].name));
        }
        value /= 1000.0;
        ++index;
    }
}

QString countText(std::int64_t count, const QLocale& locale) { return locale.toString(qlonglong(count)); }

}  // namespace lorvane
