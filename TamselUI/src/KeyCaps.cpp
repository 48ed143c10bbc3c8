// Key caps.
#include "TamselUI/KeyCaps.h"

#include "TamselUI/RoundedFill.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextBoundaryFinder>

namespace tamsel {
namespace {

// Draws keyboard keys as small rounded caps: KeyCaps makes one KeyCap child for each string and
// sets them in a row 4 apart. A cap's width depends on its length in characters as a reader sees
// them, which is why graphemes are counted here: a letter with a combining accent is one, though
// it holds two QChars. Empty text counts as 0.
int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

}  // namespace

KeyCap::KeyCap(QString text, QWidget* parent) : KitWidget(parent), text_(std::move(text)) {
    setFont(brandFont(TamselFont::keyCap));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Only longer names need side padding: "Esc" gets 8 on each side, so an advance of 22 gives a
// width of 38, while "A" gets none.
int KeyCap::horizontalInset(const QString& text) { return characterCount(text) > 1 ? 8 : 0; }

QSize KeyCap::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text_) + 2 * horizontalInset(text_);
    // The floor of 20 keeps single-character and empty caps from becoming narrower than that.
    return {std::max(20, width), std::max(20, metrics.height())};
}

void KeyCap::paintEvent(QPaintEvent*) {
    const ColorScheme scheme = environment().colorScheme;
    QPainter painter(this);
    fillRounded(painter, rect(), 4, systemColor(SystemColor::quaternaryLabel, scheme));
    painter.setPen(systemColor(SystemColor::label, scheme));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

KeyCaps::KeyCaps(QStringList keys, QWidget* parent) : KitWidget(parent), keys_(std::move(keys)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const QString& key : keys_) {
        row->addWidget(new KeyCap(key, this), 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(keys_.join(QLatin1Char(' ')));
}

QList<KeyCap*> KeyCaps::caps() const {
    return findChildren<KeyCap*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace tamsel
