// Localizable texts of the application's views: English keys looked up in Qt's translations,
// with the "%@" and "%lld" placeholders of the string tables filled in order.
#pragma once

#include <QString>
#include <QStringList>

namespace lorvane {

QString tr(const char* english);
QString format(const QString& pattern, const QStringList& arguments);

}  // namespace lorvane
