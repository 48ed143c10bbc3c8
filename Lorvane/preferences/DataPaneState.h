// What the Data pane shows: the sync status line for each cloud state and the ten counts in their
// grid order.
#pragma once

#include "Lorvane/storage/UserCloudSyncState.h"
#include "LorvaneCore/model/UserDataCounts.h"
#include "TamselUI/PreferencesStatus.h"

#include <QLocale>
#include <QString>

#include <array>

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

DataPaneStatus dataPaneStatus(UserCloudSyncState state);
DataPaneCounts dataPaneCounts(const UserDataCounts& counts, const QLocale& locale);

}  // namespace lorvane
