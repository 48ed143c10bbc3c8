// The main window's type scale and the two kinds of section content with their spacing.
#pragma once

#include <QFont>

namespace lorvane {

struct SessionContentMetrics {
    enum class ContentKind { cards, trackSelection };

    // Space between a section's header and its content: 16 for cards, 8 for songs.
    static int spacing(ContentKind kind) { return kind == ContentKind::cards ? 16 : 8; }

    static QFont pageTitleFont();
    static QFont sectionTitleFont();
    static QFont sheetTitleFont();
    static QFont subtitleFont();
    static QFont cardTitleFont();
    static QFont sidebarHeadingFont();
    static QFont bodyFont();
    static QFont controlFont();
    static QFont chromeFont();
    static QFont bodyMediumFont();
    static QFont bodyBoldFont();
    static QFont captionFont();
    static QFont captionMediumFont();
    static QFont plainBodyFont();
    static QFont plainCalloutFont();
};

}  // namespace lorvane
