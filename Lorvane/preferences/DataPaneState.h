// What the Data pane shows: the sync status line for each cloud state and the ten counts in their
// grid order.
#pragma once

#include "Lorvane/storage/UserCloudSyncState.h"
#include "LorvaneCore/model/UserDataCounts.h"
#include "TamselUI/PreferencesStatus.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <string>

namespace lorvane {

struct DataPaneStatus {
    tamsel::PreferencesStatus status = tamsel::PreferencesStatus::info;
    QString title;
    bool offersRetry = false;

    bool operator==(const DataPaneStatus&) const = default;
};

struct DataPaneCount {
    QString title;
    QString value;

    bool operator==(const DataPaneCount&) const = default;
};

// Five grid rows of two cells.
using DataPaneCounts = std::array<std::array<DataPaneCount, 2>, 5>;

// Which folder the sync uses: its path, or a note that the demo never syncs, or that none is chosen
// and how to choose one.
struct DataPaneFolder {
    std::optional<QString> path;
    QString note;
    // What the sync folder holds and what a recovery needs; none in the demo, which never syncs.
    std::optional<QString> syncNote;

    bool operator==(const DataPaneFolder&) const = default;
};

DataPaneStatus dataPaneStatus(UserCloudSyncState state);
// What the status row says under a failed state: why sync stopped, as the last failed pass gave it.
std::optional<QString> dataPaneFailureDetail(UserCloudSyncState state, const std::optional<std::string>& failure);
DataPaneFolder dataPaneFolder(const std::optional<std::string>& folder, bool demo);
DataPaneCounts dataPaneCounts(const UserDataCounts& counts, const QLocale& locale);

}  // namespace lorvane
