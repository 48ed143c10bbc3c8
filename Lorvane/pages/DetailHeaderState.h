// The texts of a resource page's header: the kind label, the facts line from the catalog detail
// (release year, number of songs, total length) and the genres. Release dates are midnight UTC,
// so their year and day are read in UTC: west of Greenwich a local reading would show the day
// (and on New Year's day the year) before.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

struct DetailHeaderState {
    QString kindLabel{};
    QStringList facts{};
    QString genres{};

    static DetailHeaderState of(const MusicResource& resource, const std::optional<CatalogDetail>& detail,
                                const QLocale& locale);

    static QString kindLabelOf(ResourceKind kind);
    // The calendar day of a release date, read in UTC.
    static QDate releaseDay(Date date);
    // A card's release line: the day in the locale's abbreviated form.
    static QString releaseDateText(Date date, const QLocale& locale);
};

}  // namespace lorvane
