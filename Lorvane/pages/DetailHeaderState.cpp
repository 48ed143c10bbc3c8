// Header texts of a resource page.
#include "Lorvane/pages/DetailHeaderState.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

#include "Lorvane/tracks/TrackDuration.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

// Builds the header texts from a resource and its optional catalog detail. The label needs the
// resource alone; facts and genres are added only when a detail is there, and a missing value is
// left out. The year fact and the release line both go through releaseDay, so they agree on the
// day.
QString DetailHeaderState::kindLabelOf(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::song: return tr("Songs");
        case ResourceKind::album: return tr("Album");
        case ResourceKind::artist: return tr("Artist");
        case ResourceKind::playlist: return tr("Playlist");
        case ResourceKind::station: return tr("Station");
    }
    return {};
}

QDate DetailHeaderState::releaseDay(Date date) {
    const double seconds = date.timeIntervalSince1970();
    // Converting NaN or infinity to an integer is undefined, so such a date ends here as an
    // invalid day.
    if (!std::isfinite(seconds)) return {};
    // Floor keeps instants before 1970 on their own day: -0.0005 s becomes -1 ms, 31 December
    // 1969, where the cast alone would cut to 0 and give 1 January 1970.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(seconds * 1000)), QTimeZone::utc()).date();
}

QString DetailHeaderState::releaseDateText(Date date, const QLocale& locale) {
    const QDate day = releaseDay(date);
    if (!day.isValid()) return {};
    // The abbreviated form: the month's short name with the day and the year, in the locale's order.
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // With the weekday gone, "dddd, MMMM d, yyyy" ends as "MMM d, yyyy".
    format.remove(QStringLiteral("dddd, ")).remove(QStringLiteral("dddd "));
    return locale.toString(day, format);
}

DetailHeaderState DetailHeaderState::of(const MusicResource& resource, const std::optional<CatalogDetail>& detail,
                                        const QLocale& locale) {
    DetailHeaderState state;
    state.kindLabel = locale.toUpper(kindLabelOf(resource.id.kind));
    if (!detail) return state;
    if (detail->releaseDate) {
        const QDate day = releaseDay(*detail->releaseDate);
        if (day.isValid()) state.facts << QString::number(day.year());
    }
    if (detail->trackCount) state.facts << counted(*detail->trackCount, "%lld song", "%lld songs", locale);
    const double total = detail->totalDuration();
    if (total > 0 && resource.id.kind != ResourceKind::artist) state.facts << formatTrackDuration(total);
    QStringList genres;
    for (const std::string& genre : detail->genres) genres << QString::fromStdString(genre);
    state.genres = genres.join(QStringLiteral(" · "));
    return state;
}

}  // namespace lorvane
