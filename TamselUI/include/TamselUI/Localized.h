// Localizable texts of the kit: English keys looked up in Qt's translations, with the "%@" and
// "%lld" placeholders of the string tables filled in order.
#pragma once

#include <QString>
#include <QStringList>

namespace tamsel {

// The text for an English key in the current translation, the key itself when none is loaded.
QString tr(const char* english);

// Fills the placeholders "%@" (text) and "%lld" (whole number) left to right; a placeholder
// without an argument stays as written, arguments left over are ignored.
QString format(const QString& pattern, const QStringList& arguments);

}  // namespace tamsel
