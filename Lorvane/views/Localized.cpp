// Translation lookup for the application's views.
#include "Lorvane/views/Localized.h"

#include "LorvaneCore/foundation/CountedKey.h"
#include "TamselUI/Localized.h"

#include <QCoreApplication>

namespace lorvane {

// Texts are looked up by their English key under the "Lorvane" context, and placeholders are
// filled only after that, as the key must still hold them to match.
QString tr(const char* english) { return QCoreApplication::translate("Lorvane", english); }

QString format(const QString& pattern, const QStringList& arguments) {
    return tamsel::format(pattern, arguments);
}

QString counted(std::int64_t count, const char* one, const char* other, const QLocale& locale) {
    return format(tr(countedKey(count, one, other)), {locale.toString(qlonglong(count))});
}

QString countedWord(std::int64_t count, const char* one, const char* other) { return tr(countedKey(count, one, other)); }

// `pattern` is translated here but `unnamed` is returned as given, so callers pass it already
// translated; a name of only spaces counts as none.
QString labelNaming(const char* pattern, const QString& name, const QString& unnamed) {
    const QString shown = name.trimmed();
    return shown.isEmpty() ? unnamed : format(tr(pattern), {shown});
}

}  // namespace lorvane
