// Notice kinds.
#include "TamselUI/NoticeKind.h"

#include "TamselUI/Palette.h"

namespace tamsel {

// Maps a notice kind to its symbol name and symbol colour; only the warning kind gets the warning
// colour, while the others share the muted text tone.
QString noticeSymbol(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::warning: return QStringLiteral("exclamationmark.triangle");
    case NoticeKind::waiting: return QStringLiteral("clock");
    case NoticeKind::info: return QStringLiteral("info.circle");
    }
    // Reached only for a value not handled above.
    return {};
}

QColor noticeSymbolColor(NoticeKind kind, ColorScheme scheme) {
    return kind == NoticeKind::warning ? BrandPalette::warning(scheme)
                                       : BrandPalette::mutedText(scheme);
}

}  // namespace tamsel
