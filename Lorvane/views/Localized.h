// Localizable texts of the application's views: English keys looked up in Qt's translations,
// with the "%@" and "%lld" placeholders of the string tables filled in order.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace lorvane {

QString tr(const char* english);
QString format(const QString& pattern, const QStringList& arguments);
// A text with one count ("%lld song" / "%lld songs"), the count in the locale's digits.
QString counted(std::int64_t count, const char* one, const char* other, const QLocale& locale = QLocale());
// The word alone that stands beside a count drawn apart ("Song" / "Songs").
QString countedWord(std::int64_t count, const char* one, const char* other);
// A label naming an item ("Like %@"); for an item without a name, `unnamed` ("Like"), so no
// dangling space reaches a screen reader.
QString labelNaming(const char* pattern, const QString& name, const QString& unnamed);

}  // namespace lorvane
