// The library's status lines: the English text is the translation key; "%lld" places are filled
// in order.
#include "Lorvane/access/LibraryText.h"

#include <initializer_list>

#include <QCoreApplication>
#include <QLocale>
#include <QString>

namespace lorvane::LibraryText {

namespace {

std::string filled(const char* english, std::initializer_list<std::int64_t> numbers) {
    QString text = QCoreApplication::translate("Lorvane", english);
    for (const std::int64_t number : numbers) {
        const qsizetype at = text.indexOf(QStringLiteral("%lld"));
        if (at < 0) break;
        // Counts read in the user's locale, with its grouping ("50,000").
        text.replace(at, 4, QLocale().toString(qlonglong(number)));
    }
    return text.toStdString();
}

}  // namespace

std::string couldNotImport() { return filled("Could not import", {}); }

std::string libraryUpdated(const LibraryImportTotals& totals) {
    return filled("Library updated: %lld songs · %lld albums · %lld artists · %lld playlists.",
                  {totals.songs, totals.albums, totals.artists, totals.playlists});
}

std::string identifyingArtists(std::int64_t completed, std::int64_t total) {
    return filled("Identifying artists: %lld of %lld songs…", {completed, total});
}

}  // namespace lorvane::LibraryText
