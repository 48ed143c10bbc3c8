// The one table from system symbol names to the bundled icon files, and the numbered circles.
#include "TamselUI/SymbolCatalog.h"

#include <algorithm>
#include <array>
#include <utility>

// Outside any namespace: the resource initialiser is a global function of the resource file.
static void initialiseSymbolResources() {
    // Registers the bundled icons by hand, as Qt needs when a resource file is linked in from a
    // static library; without it the ":/tamsel" paths might not open.
    Q_INIT_RESOURCE(TamselSymbols);
}

namespace tamsel {
namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Sorted by name, so a lookup is a binary search.
constexpr std::array<Entry, 71> entries{{
    {"arrow.down.circle", "circle-arrow-down"},
    {"arrow.triangle.2.circlepath", "refresh-cw"},
    {"arrow.turn.up.right", "corner-up-right"},
    {"arrow.up.arrow.down", "arrow-up-down"},
    {"arrow.up.forward.app", "square-arrow-out-up-right"},
    {"arrow.up.right", "arrow-up-right"},
    {"backward.end.fill", "skip-back"},
    {"checkmark", "check"},
    {"checkmark.circle", "circle-check"},
    {"checkmark.circle.fill", "circle-check"},
    {"chevron.down", "chevron-down"},
    {"chevron.left", "chevron-left"},
    {"chevron.right", "chevron-right"},
    {"circle", "circle"},
    {"clock", "clock"},
    {"clock.arrow.circlepath", "history"},
    {"dot.radiowaves.left.and.right", "radio"},
    {"ellipsis", "ellipsis"},
    {"exclamationmark", "exclamation-mark"},
    {"exclamationmark.circle", "circle-alert"},
    {"exclamationmark.icloud", "cloud-alert"},
    {"exclamationmark.triangle", "triangle-alert"},
    {"externaldrive", "hard-drive"},
    {"folder", "folder"},
    {"forward.end.fill", "skip-forward"},
    {"gearshape", "settings"},
    {"globe", "globe"},
    {"hand.raised", "hand"},
    {"hand.thumbsdown", "thumbs-down"},
    {"hand.thumbsdown.fill", "thumbs-down"},
    {"hand.thumbsup", "thumbs-up"},
    {"hand.thumbsup.fill", "thumbs-up"},
    {"hourglass", "hourglass"},
    {"house", "house"},
    {"infinity", "infinity"},
    {"info.circle", "info"},
    {"list.bullet", "list"},
    {"lock", "lock"},
    {"magnifyingglass", "search"},
    {"moon", "moon"},
    {"moon.fill", "moon"},
    {"music.magnifyingglass", "scan-search"},
    {"music.note", "music"},
    {"music.note.house", "house"},
    {"music.note.list", "list-music"},
    {"network.slash", "globe-off"},
    {"nosign", "ban"},
    {"pause.fill", "pause"},
    {"pencil", "pencil"},
    {"person.crop.circle", "circle-user"},
    {"person.crop.circle.badge.checkmark", "user-round-check"},
    {"person.crop.circle.badge.exclamationmark", "user-round-x"},
    {"pin", "pin"},
    {"pin.fill", "pin"},
    {"pin.slash", "pin-off"},
    {"play.circle", "circle-play"},
    {"play.circle.fill", "circle-play"},
    {"play.fill", "play"},
    {"plus", "plus"},
    {"power", "power"},
    {"questionmark.circle", "circle-question-mark"},
    {"return", "corner-down-left"},
    {"shuffle", "shuffle"},
    {"sidebar.left", "panel-left"},
    {"slider.horizontal.3", "sliders-horizontal"},
    {"speaker.slash", "volume-off"},
    {"square.and.arrow.down", "download"},
    {"text.line.first.and.arrowtriangle.forward", "list-start"},
    {"text.line.last.and.arrowtriangle.forward", "list-end"},
    {"wifi.slash", "wifi-off"},
    {"xmark.circle.fill", "circle-x"},
}};

// Accepts one or two ASCII digits followed by ".circle". The length test refuses a bare ".circle",
// which would otherwise pass, since all_of is true for an empty range.
bool isNumberedCircle(std::string_view name) {
    constexpr std::string_view suffix = ".circle";
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) {
        return false;
    }
    // "12.circle" leaves "12" and is accepted. "100.circle" leaves three digits and "info.circle"
    // leaves letters, so both go on to the table lookup.
    const std::string_view digits = name.substr(0, name.size() - suffix.size());
    return digits.size() <= 2 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Turns a symbol name into a resource path and the text to draw inside the icon. Numbered circles
// are worked out from the name, other names are looked up in the table, and a name found by
// neither gives nullopt, which callers must tell apart from a symbol without inset text.
std::optional<SymbolCatalog::Resolved> SymbolCatalog::resolve(std::string_view name) {
    // A function-local static is initialised once, even with several threads calling, so the
    // resources are registered before the first path is returned.
    static const bool initialised = (initialiseSymbolResources(), true);
    (void)initialised;
    // Numbered circles share one outline and have no table entries, so they are recognised first.
    // "7.circle" gives circle.svg with the inset "7", the part before the first dot.
    if (isNumberedCircle(name)) {
        return Resolved{QStringLiteral(":/tamsel/symbols/circle.svg"),
                        QString::fromLatin1(name.substr(0, name.find('.')))};
    }
    // Finds the first entry whose name is not less than the one asked for. This relies on the
    // table being in plain character order, where a name comes before its longer forms, as "moon"
    // does before "moon.fill". An entry put in the wrong place can make itself or others
    // impossible to find.
    const auto found = std::lower_bound(entries.begin(), entries.end(), name,
                                        [](const Entry& entry, std::string_view key) {
                                            return entry.first < key;
                                        });
    // A missing name still lands on a neighbour: "moon.stars" stops at "music.magnifyingglass".
    // Hence the comparison for equality, made after the test for the end, which must not be
    // dereferenced.
    if (found == entries.end() || found->first != name) {
        return std::nullopt;
    }
    // "gearshape" becomes ":/tamsel/symbols/settings.svg". The inset stays empty, so the painter
    // draws no text over the icon.
    return Resolved{QStringLiteral(":/tamsel/symbols/") + QString::fromLatin1(found->second) +
                        QStringLiteral(".svg"),
                    QString()};
}

// Gives the names in table order, without the numbered circles that resolve also accepts. The
// views point at string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> SymbolCatalog::names() {
    std::vector<std::string_view> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries) {
        result.push_back(entry.first);
    }
    return result;
}

}  // namespace tamsel
