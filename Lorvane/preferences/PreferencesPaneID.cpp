// Raw values, titles and symbols of the panes.
#include "Lorvane/preferences/PreferencesPaneID.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Gives each pane its raw text, its translated title and its symbol name, and finds a pane again
// by comparing a text with those same raw values. The switches have no default case, and the empty
// string after each is reached only by a value outside the four enumerators.
QString rawValue(PreferencesPaneID pane) {
    switch (pane) {
    case PreferencesPaneID::general: return QStringLiteral("general");
    case PreferencesPaneID::music: return QStringLiteral("music");
    case PreferencesPaneID::data: return QStringLiteral("data");
    case PreferencesPaneID::storage: return QStringLiteral("storage");
    }
    return {};
}

// The search walks allPreferencesPanes, so a pane left out of that array could not be found by its
// raw value. "storage" matches on the fourth pass; "Storage" matches nothing.
std::optional<PreferencesPaneID> preferencesPaneID(const QString& text) {
    for (PreferencesPaneID pane : allPreferencesPanes) {
        if (rawValue(pane) == text) return pane;
    }
    return std::nullopt;
}

QString title(PreferencesPaneID pane) {
    switch (pane) {
    case PreferencesPaneID::general: return tr("General");
    case PreferencesPaneID::music: return tr("Apple Music");
    case PreferencesPaneID::data: return tr("Data");
    case PreferencesPaneID::storage: return tr("Storage");
    }
    return {};
}

QString symbol(PreferencesPaneID pane) {
    switch (pane) {
    case PreferencesPaneID::general: return QStringLiteral("gearshape");
    case PreferencesPaneID::music: return QStringLiteral("music.note");
    case PreferencesPaneID::data: return QStringLiteral("externaldrive");
    case PreferencesPaneID::storage: return QStringLiteral("folder");
    }
    return {};
}

}  // namespace lorvane
