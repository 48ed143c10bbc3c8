// Session button painting.
#include "Lorvane/views/SessionButton.h"

#include <QAccessible>

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionTheme.h"

#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TextStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lorvane {

namespace {

// A button's symbol stands centred on its height, often half a point off the pixel grid, where
// the window's cache would draw it from its outline on every paint: it is kept as the image of
// the whole pixels around it, drawn at the same offset inside, so it looks the same.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                 tamsel::PaintCache* cache) {
    // toAlignedRect() takes the smallest rectangle of whole coordinates that holds rect: a symbol
    // 20 high at y 6.5 gives one from 6 to 27, 21 high, and the offset below is 0.5.
    const QRectF whole(rect.toAlignedRect());
    if (cache == nullptr || whole == rect) {
        tamsel::SymbolPainter::paint(painter, rect, name, color, cache);
        return;
    }
    // The offset goes into the key as well as the drawing, so one symbol at two different
    // fractions is told apart, as it is by name, font and colour.
    const QPointF offset = rect.topLeft() - whole.topLeft();
    // The symbol's inset text is set in the painter's font.
    cache->draw(painter, whole,
                {.name = QStringLiteral("button.symbol ") + name + QLatin1Char('\n') + painter.font().key(),
                 .color = quint64(color.rgba64()),
                 .first = offset.x(),
                 .second = offset.y()},
                [&](QPainter& canvas, const QRectF& target) {
                    // The symbol is placed from target's corner, not whole's, because the canvas
                    // may have its own origin.
                    tamsel::SymbolPainter::paint(canvas, QRectF(target.topLeft() + offset, rect.size()), name, color,
                                                 cache);
                });
}

}  // namespace

// options is moved into options_ before the body runs, so the body must read options_ and not the
// parameter.
SessionButton::SessionButton(const QString& title, Style style, Options options, QWidget* parent)
    : tamsel::KitButton(parent), style_(style), options_(std::move(options)) {
    setText(title);
    setAccessibleName(title);
    QFont font = SessionContentMetrics::controlFont();
    // Only an action button takes a font from its options, and the weight of that font is
    // replaced: Medium for primary emphasis, Normal for the others.
    if (style_ == Style::action) {
        font = options_.font.value_or(SessionContentMetrics::controlFont());
        font.setWeight(options_.emphasis == SessionStyles::Emphasis::primary ? QFont::Medium
                                                                              : QFont::Normal);
    }
    setFont(font);
    // Fixed both ways, so a layout goes by sizeHint() alone, and minimumSizeHint() returns the
    // same size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // paintStyle() reads the options when it runs, so a setter that changes only the look needs no
    // more than update().
    setPainter([this](QPainter& painter, const tamsel::KitButton&) { paintStyle(painter); });
    // The ring follows the outline paintStyle() fills, radius 8 for a quiet row and a capsule
    // otherwise; change both together.
    if (style_ == Style::quiet && options_.row) {
        tamsel::WindowFocusRings::setShape(this, tamsel::RingShape::roundedRectangle, 8);
    } else {
        tamsel::WindowFocusRings::setShape(this, tamsel::RingShape::capsule);
    }
}

void SessionButton::setSymbol(const QString& symbol) {
    if (symbol == options_.symbol) return;
    options_.symbol = symbol;
    // A symbol adds to the width sizeHint() asks for, so the layout has to hear of it before the
    // repaint.
    updateGeometry();
    update();
}

void SessionButton::setTrailingSymbol(const QString& symbol) {
    if (symbol == options_.trailingSymbol) return;
    options_.trailingSymbol = symbol;
    updateGeometry();
    update();
}

// Gives 0 without a trailing symbol, which callers use as their test for one. The height does not
// depend on which symbol it is, so setTrailingSymbol() leaves the stored value alone.
int SessionButton::trailingSide() const {
    if (options_.trailingSymbol.isEmpty()) return 0;
    if (!calloutHeight_) {
        calloutHeight_ = QFontMetrics(tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal)).height();
    }
    return *calloutHeight_;
}

void SessionButton::changeEvent(QEvent* event) {
    // The callout size is taken in the application's font family.
    if (event->type() == QEvent::ApplicationFontChange) calloutHeight_.reset();
    // The stored height is dropped before the base class sees the event, so a size asked for while
    // it is handled is measured afresh.
    tamsel::KitButton::changeEvent(event);
}

void SessionButton::setSelected(bool selected) {
    if (options_.selected == selected) return;
    options_.selected = selected;
    update();
    // A reader hears the choice move, as it sees it drawn.
    if (QAccessible::isActive()) {
        // This names the flag that changed, not its new value, so it is true on deselection too.
        // The new value is read from SessionButtonAccessible::state(), which is why
        // options_.selected is set first.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// The description is written even when setSelected() returns early because the selection already
// stood.
void SessionButton::setChosen(bool chosen) {
    setSelected(chosen);
    setAccessibleDescription(chosen ? tr("Selected") : QString());
}

ControlState SessionButton::state() const {
    return {isEnabled(), isDown(), isHovered(), options_.selected};
}

SessionAccentPalette SessionButton::accentPalette() const { return SessionTheme::paletteOf(this); }

// No default case, so a compiler can warn when a new Style is left out; the return after the
// switch covers a value that matches none.
QColor SessionButton::fill() const {
    const ControlState s = state();
    switch (style_) {
    case Style::navigation: return SessionStyles::navigationFill(s, accentPalette());
    case Style::quiet: return SessionStyles::quietFill(s);
    case Style::pinned: return SessionStyles::pinnedFill(s);
    case Style::textLink: return Qt::transparent;
    case Style::category: return SessionStyles::categoryFill(s, accentPalette());
    case Style::action: return SessionStyles::actionFill(options_.emphasis, s, accentPalette());
    }
    return Qt::transparent;
}

// Neither the pointer nor the enabled state changes this colour: a disabled button fades through
// contentOpacity() instead.
QColor SessionButton::foreground() const {
    switch (style_) {
    case Style::category: return SessionStyles::categoryForeground(options_.selected);
    case Style::action:
        return SessionStyles::actionForeground(options_.emphasis, options_.destructive);
    case Style::textLink:
        return options_.accentText ? accentPalette().color() : SessionColors::opaque(SessionColors::mutedText);
    default: return SessionColors::opaque(SessionColors::brightText);
    }
}

SessionBorder SessionButton::border() const {
    if (style_ == Style::pinned) {
        return {SessionColors::white(0.08), 1};
    }
    if (style_ == Style::action) {
        return SessionStyles::actionBorder(options_.emphasis);
    }
    return {Qt::transparent, 0};
}

// paintStyle() sets this before drawing anything, so fill, border, symbol and title fade together.
// A text link stays at full strength even when disabled.
double SessionButton::contentOpacity() const {
    switch (style_) {
    case Style::action: return SessionStyles::actionOpacity(isEnabled());
    case Style::textLink: return 1.0;
    default: return SessionStyles::opacity(isEnabled());
    }
}

bool SessionButton::isUnderlined() const {
    return style_ == Style::textLink && isEnabled() && isHovered();
}

int SessionButton::horizontalInset() const {
    // A capsule's sides grow as its height does with larger text: at the default insets a larger
    // title would reach into the round ends.
    const auto grown = [this](int inset, int standardHeight) {
        // The inset keeps its proportion to the height: a category chip grown from 32 to 48 has 12
        // * 48 / 32 = 18 at each side. The maximum keeps it from falling below the default.
        return std::max(inset, int(std::lround(double(inset) * ownHeight() / standardHeight)));
    };
    switch (style_) {
    case Style::category: return grown(12, 32);
    case Style::action: return options_.contentInset;
    case Style::textLink: return 0;
    default: return grown(10, 28);
    }
}

// A font with 20-point lines leaves a category chip at 32, since 20 + 8 is less; lines of 30 raise
// it to 38. horizontalInset() builds on this result, so this must not call back into it.
int SessionButton::ownHeight() const {
    const QFontMetrics metrics(font());
    // The sizes hold at the default text size; a larger one grows the button around its title.
    switch (style_) {
    case Style::category: return std::max(32, metrics.height() + 8);
    case Style::action: return std::max(options_.minHeight.value_or(32), metrics.height() + 8);
    case Style::textLink: return std::max(32, metrics.height());
    default: return std::max(28, metrics.height() + 8);
    }
}

int SessionButton::titleWidth() const {
    // Title and font are compared at each use, so no setter has to clear the stored width.
    if (!measured_ || measured_->title != text() || measured_->font != font()) {
        measured_ = Measured{text(), font(), QFontMetrics(font()).horizontalAdvance(text())};
    }
    return measured_->width;
}

// With a width of 120, insets of 12 and a symbol 20 wide, 120 - 24 - 28 leaves 68 for the title.
// The result stops at 0, so a very narrow button never asks for a negative text width.
int SessionButton::titleRoom() const {
    int room = width() - 2 * horizontalInset();
    if (text().isEmpty()) return room;
    if (!options_.symbol.isEmpty()) room -= QFontMetrics(font()).height() + 8;
    if (const int side = trailingSide()) room -= side + 8;
    return std::max(0, room);
}

QString SessionButton::shownTitle() const {
    if (titleWidth() <= titleRoom()) return text();
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, titleRoom());
}

// The width adds up what titleRoom() takes away, so a button at its hint shows its title whole: 60
// of text, insets of 12 and a symbol of 20 make 112, and 112 - 24 - 28 is 60 again. Keep the two
// in step. The 8-point gap falls away without a title.
QSize SessionButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = titleWidth() + 2 * horizontalInset();
    if (!options_.symbol.isEmpty()) {
        width += metrics.height() + (text().isEmpty() ? 0 : 8);
    }
    if (const int side = trailingSide()) width += side + (text().isEmpty() ? 0 : 8);
    int height = ownHeight();
    // A button whose label is a row of views (a pinned row) is as tall as they are.
    if (layout() != nullptr) height = std::max(height, layout()->sizeHint().height());
    return {width, height};
}

void SessionButton::paintStyle(QPainter& painter) const {
    painter.setOpacity(contentOpacity());
    const bool rounded = style_ == Style::quiet && options_.row;
    const double radius = rounded ? 8 : tamsel::capsule;
    tamsel::fillRounded(painter, rect(), radius, fill());
    const SessionBorder edge = border();
    tamsel::strokeRoundedInside(painter, rect(), radius, edge.color, edge.width);

    QFont font = this->font();
    // The underline is set on a copy; changing the widget's own font would make titleWidth()
    // measure again and could set off a new layout.
    font.setUnderline(isUnderlined());
    painter.setFont(font);
    painter.setPen(foreground());
    const QFontMetrics metrics(font);
    // A page switch paints every button of the header again; their titles are shaped once.
    tamsel::PaintCache* const cache = tamsel::PaintCache::of(this);
    const QString title = shownTitle();
    const auto drawTitle = [&](const QRect& area, Qt::Alignment alignment) {
        tamsel::drawLine(painter, cache, area, alignment, title);
    };
    // A shortened title is measured apart, so the width stored for the whole title is not
    // replaced.
    const int textWidth = title == text() ? titleWidth() : QFontMetrics(this->font()).horizontalAdvance(title);
    const int inset = horizontalInset();
    QRect content = rect().adjusted(inset, 0, -inset, 0);
    if (!options_.symbol.isEmpty()) {
        const int side = metrics.height();
        const int total = side + (text().isEmpty() ? 0 : 8 + textWidth);
        // Symbol, gap and title are centred as one group: 20 + 8 + 60 = 88 in a content area 108
        // wide from 12 puts the symbol at 22 and the title at 50.
        const int x = content.left() + (content.width() - total) / 2;
        // Dividing by 2.0 keeps the half point, as with a side of 20 in a height of 33, which
        // paintSymbol() then handles.
        paintSymbol(painter, QRectF(x, (height() - side) / 2.0, side, side), options_.symbol, foreground(), cache);
        content.setLeft(x + side + 8);
        drawTitle(content, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    if (const int side = trailingSide()) {
        const int gap = text().isEmpty() ? 0 : 8;
        // The same centring with the symbol last: 60 + 8 + 16 = 84 in an area 100 wide from 12
        // starts the title at 20 and the symbol at 88.
        const int x = content.left() + (content.width() - (textWidth + gap + side)) / 2;
        drawTitle(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter);
        paintSymbol(painter, QRectF(x + textWidth + gap, (height() - side) / 2.0, side, side), options_.trailingSymbol,
                    SessionColors::opaque(SessionColors::mutedText), cache);
        return;
    }
    drawTitle(content, Qt::AlignCenter);
}

}  // namespace lorvane
