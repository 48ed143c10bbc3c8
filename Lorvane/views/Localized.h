// Localizable texts of the application's views: English keys looked up in Qt's translations,
// with the "%@" and "%lld" placeholders of the string tables filled in order.
#pragma once

#include <QString>
#include <QStringList>

namespace lorvane {

QString tr(const char* english);
QString format(const QString& pattern, const QStringList& arguments);
// A label naming an item ("Like %@"); for an item without a name, `unnamed` ("Like"), so no
// dangling space reaches a screen reader.
QString labelNaming(const char* pattern, const QString& name, const QString& unnamed);

}  // namespace lorvane
