// The four panes of the preferences window in their order, with the title and symbol of each row.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace lorvane {

enum class PreferencesPaneID { general, music, data, storage };

inline constexpr std::array<PreferencesPaneID, 4> allPreferencesPanes{
    PreferencesPaneID::general, PreferencesPaneID::music, PreferencesPaneID::data,
    PreferencesPaneID::storage};

QString rawValue(PreferencesPaneID pane);
// The pane of a raw value, matched exactly; none for any other text.
std::optional<PreferencesPaneID> preferencesPaneID(const QString& rawValue);
QString title(PreferencesPaneID pane);
QString symbol(PreferencesPaneID pane);

}  // namespace lorvane
