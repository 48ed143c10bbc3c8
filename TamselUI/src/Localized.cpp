// Translation lookup and placeholder filling of the kit's texts.
#include "TamselUI/Localized.h"

#include <QCoreApplication>

namespace tamsel {

// Looks texts up in the "Tamsel" translation context and fills placeholders in patterns.
QString tr(const char* english) {
    return QCoreApplication::translate("Tamsel", english);
}

// Arguments go in by order: "%@ of %lld" with "3" and "7" gives "3 of 7".
QString format(const QString& pattern, const QStringList& arguments) {
    QString result;
    qsizetype next = 0;
    qsizetype index = 0;
    while (index < pattern.size()) {
        const bool text = pattern.mid(index, 2) == QLatin1String("%@");
        const bool number = pattern.mid(index, 4) == QLatin1String("%lld");
        // Placeholders left without an argument stay as literal text.
        if ((text || number) && next < arguments.size()) {
            result += arguments[next++];
            index += text ? 2 : 4;
        } else {
            result += pattern[index++];
        }
    }
    return result;
}

}  // namespace tamsel
