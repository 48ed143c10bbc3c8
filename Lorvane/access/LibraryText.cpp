// The library's status lines: the English text is the translation key; "%lld" places are filled
// in order.
#include "Lorvane/access/LibraryText.h"

#include <initializer_list>

#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include "LorvaneCore/foundation/CountedKey.h"

namespace lorvane::LibraryText {

namespace {

QString grouped(std::int64_t number) {
    // Counts read in the user's locale, with its grouping ("50,000").
    return QLocale().toString(qlonglong(number));
}

// `english` with its "%lld" places filled in order by `numbers`.
QString filled(const char* english, std::initializer_list<std::int64_t> numbers) {
    QString text = QCoreApplication::translate("Lorvane", english);
    for (const std::int64_t number : numbers) {
        const qsizetype at = text.indexOf(QStringLiteral("%lld"));
        if (at < 0) break;
        text.replace(at, 4, grouped(number));
    }
    return text;
}

QString counted(std::int64_t count, const char* one, const char* other) {
    return filled(countedKey(count, one, other), {count});
}

}  // namespace

std::string couldNotImport() { return filled("Could not import", {}).toStdString(); }

std::string libraryUpdated(const LibraryImportTotals& totals) {
    const QString counts[] = {counted(totals.songs, "%lld song", "%lld songs"),
                              counted(totals.albums, "%lld album", "%lld albums"),
                              counted(totals.artists, "%lld artist", "%lld artists"),
                              counted(totals.playlists, "%lld playlist", "%lld playlists")};
    QString text = QCoreApplication::translate("Lorvane", "Library updated: %@ · %@ · %@ · %@.");
    for (const QString& count : counts) {
        const qsizetype at = text.indexOf(QStringLiteral("%@"));
        if (at < 0) break;
        text.replace(at, 2, count);
    }
    return text.toStdString();
}

std::string identifyingArtists(std::int64_t completed, std::int64_t total) {
    return filled(countedKey(total, "Identifying artists: %lld of %lld song…", "Identifying artists: %lld of %lld songs…"),
                  {completed, total})
        .toStdString();
}

}  // namespace lorvane::LibraryText
