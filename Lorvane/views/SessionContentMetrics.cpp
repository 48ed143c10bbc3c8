// Type scale roles; roles alike in value stay separate so one can change alone.
#include "Lorvane/views/SessionContentMetrics.h"

#include "TamselUI/TextStyle.h"

namespace lorvane {

using tamsel::TextStyle;
using tamsel::textStyleFont;

// Nothing is stored here: each call asks textStyleFont() again, and a widget keeps the font it was
// given until it is set anew.
QFont SessionContentMetrics::pageTitleFont() { return textStyleFont(TextStyle::largeTitle, QFont::DemiBold); }
QFont SessionContentMetrics::sectionTitleFont() { return textStyleFont(TextStyle::title2, QFont::Medium); }
QFont SessionContentMetrics::sheetTitleFont() { return textStyleFont(TextStyle::title2, QFont::DemiBold); }
QFont SessionContentMetrics::subtitleFont() { return textStyleFont(TextStyle::title3, QFont::Normal); }
QFont SessionContentMetrics::cardTitleFont() { return textStyleFont(TextStyle::title3, QFont::Medium); }
QFont SessionContentMetrics::sidebarHeadingFont() { return textStyleFont(TextStyle::title3, QFont::Medium); }
QFont SessionContentMetrics::bodyFont() { return textStyleFont(TextStyle::body, QFont::Normal); }
// SessionButton starts from this font in every style, and measures its height and title width in
// it unless an action button brings its own, so a change here resizes buttons.
QFont SessionContentMetrics::controlFont() { return textStyleFont(TextStyle::body, QFont::Normal); }
QFont SessionContentMetrics::chromeFont() { return textStyleFont(TextStyle::body, QFont::Normal); }
QFont SessionContentMetrics::bodyMediumFont() { return textStyleFont(TextStyle::body, QFont::Medium); }
QFont SessionContentMetrics::bodyBoldFont() { return textStyleFont(TextStyle::body, QFont::Bold); }
// The detail in a section header uses this role. SessionButton measures its trailing symbol from
// the callout style directly, so changing this role leaves that symbol's size alone.
QFont SessionContentMetrics::captionFont() { return textStyleFont(TextStyle::callout, QFont::Normal); }
QFont SessionContentMetrics::captionMediumFont() { return textStyleFont(TextStyle::callout, QFont::Medium); }
// No weight is passed, so textStyleFont() decides it.
QFont SessionContentMetrics::plainBodyFont() { return textStyleFont(TextStyle::body); }
QFont SessionContentMetrics::plainCalloutFont() { return textStyleFont(TextStyle::callout); }

}  // namespace lorvane
