// The artwork view's initials, corner radii and pixel sizes.
#include "Lorvane/tracks/ArtworkGeometry.h"

#include <QChar>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lorvane {

// Derives the artwork's initials, radii and sizes from its arguments alone, with no state between
// calls. Initials come from the first non-empty piece between opening brackets, so "(Live) Blue"
// gives "LB", and a title without letters or numbers gives an empty string.
QString ArtworkGeometry::initials(const QString& title) {
    QString source = title;
    for (const QString& piece : title.split(QLatin1Char('('), Qt::SkipEmptyParts)) {
        source = piece;
        break;
    }
    QString letters;
    int words = 0;
    bool inWord = false;
    for (const char32_t scalar : source.toUcs4()) {
        const bool wordCharacter = QChar::isLetterOrNumber(scalar);
        if (wordCharacter && !inWord) {
            letters += QString::fromUcs4(&scalar, 1);
            if (++words == 2) break;
        }
        inWord = wordCharacter;
    }
    return letters.toUpper();
}

double ArtworkGeometry::cornerRadius(double size, bool circular, bool albumCase) {
    // An infinite or NaN side gives radius 0, and a negative one counts as 0.
    if (circular) return std::isfinite(size) ? std::max(size, 0.0) * 0.5 : 0.0;
    if (albumCase) return 4;
    return size >= 56 ? 12 : 8;
}

int ArtworkGeometry::pixelSize(double size, double scale) {
    const double pixels = size * scale;
    // NaN, as from zero times infinity, has to leave before the cast. Infinity passes on and is
    // capped at 8192, while 44.5 points at scale 1.5 make 66.75, so 67.
    if (std::isnan(pixels) || pixels <= 0) return 1;
    return static_cast<int>(std::ceil(std::min(pixels, double(maximumPixelSize))));
}

double ArtworkGeometry::initialsPointSize(double size) {
    return std::isfinite(size) ? std::max(size * 0.21, 14.0) : 14.0;
}

double ArtworkGeometry::symbolPointSize(double size) {
    return std::isfinite(size) ? std::max(size * 0.22, 14.0) : 14.0;
}

}  // namespace lorvane
