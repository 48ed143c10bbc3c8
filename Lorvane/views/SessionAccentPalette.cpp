// Accent tables, indexed by background in case order.
#include "Lorvane/views/SessionAccentPalette.h"

#include "Lorvane/views/Localized.h"

#include <array>

namespace lorvane {
namespace {

// Keeps one accent table for each state of a control, and pick reads the table of the state asked
// for, so the same slot in all three belongs to one background.
constexpr std::array<QRgb, 4> accents{0xF47735, 0xB8A6F4, 0x68CBD0, 0x8FCDA1};
constexpr std::array<QRgb, 4> pressed{0xDF6D30, 0xA28CDE, 0x4DB4BB, 0x72B989};
constexpr std::array<QRgb, 4> hovered{0xFC8240, 0xC6B7FA, 0x83D8DC, 0xA7DDB7};

QColor pick(const std::array<QRgb, 4>& table, AppBackground background) {
    // The index is not range checked: the enum's values must stay within 0 to 3, and a new
    // background needs a slot in each table. QColor ignores the missing alpha, so the colours are
    // opaque.
    return QColor(table[static_cast<std::size_t>(background)]);
}

}  // namespace

QColor SessionAccentPalette::color() const { return pick(accents, background); }
QColor SessionAccentPalette::pressedColor() const { return pick(pressed, background); }
QColor SessionAccentPalette::hoverColor() const { return pick(hovered, background); }

QString title(AppBackground background) {
    switch (background) {
    case AppBackground::none: return tr("No background");
    case AppBackground::aurora: return tr("Aurora");
    case AppBackground::ocean: return tr("Ocean");
    case AppBackground::jade: return tr("Jade");
    }
    return {};
}

}  // namespace lorvane
