// The kinds of inline notice and the symbol and colour each shows.
#pragma once

#include "TamselUI/ColorScheme.h"

#include <QColor>
#include <QString>

namespace tamsel {

enum class NoticeKind { warning, waiting, info };

QString noticeSymbol(NoticeKind kind);
QColor noticeSymbolColor(NoticeKind kind, ColorScheme scheme);

}  // namespace tamsel
