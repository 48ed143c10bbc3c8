// The Data pane's widgets.
#include "Lorvane/preferences/DataPane.h"

#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/storage/UserCloudCoordinator.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/views/Localized.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/PreferencesRows.h"

#include <QGridLayout>

namespace lorvane {

namespace {

// Without a coordinator there is no failure text, but the cloud state is still passed on and may
// decide the detail.
std::optional<QString> failureDetail(const UserData& userData) {
    const UserCloudCoordinator* cloud = userData.cloud();
    return dataPaneFailureDetail(userData.cloudState(), cloud ? cloud->failureText() : std::nullopt);
}

}  // namespace

DataPane::DataPane(PreferencesParts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    // On Linux the sync is a folder the user's own file-sync tool carries between machines.
    auto* sync = new tamsel::PreferencesGroup(tr("Sync folder"), this);
    // The status row gets a holder with its own layout, so rebuildStatus() can replace that row
    // without disturbing the rows below it in the group.
    auto* holder = new QWidget;
    statusSlot_ = new QVBoxLayout(holder);
    statusSlot_->setContentsMargins(0, 0, 0, 0);
    sync->add(holder);
    const DataPaneFolder folder = dataPaneFolder(parts_.host.syncFolder(), parts_.host.isDemo());
    if (folder.path) {
        auto* row = new tamsel::PreferencesValueRow(tr("Folder"), *folder.path);
        row->setToolTip(folder.path->toHtmlEscaped());
        sync->add(row);
    } else {
        sync->add(new tamsel::PreferencesNote(folder.note));
    }
    if (folder.syncNote) sync->add(new tamsel::PreferencesNote(*folder.syncNote));
    column->addWidget(sync);

    auto* data = new tamsel::PreferencesGroup(tr("Your Lorvane data"), this);
    auto* gridHolder = new QWidget;
    auto* grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(0);
    const DataPaneCounts counts = dataPaneCounts(UserDataCounts(parts_.userData.snapshot(), parts_.wallClock.now()), locale());
    for (std::size_t row = 0; row < counts.size(); ++row) {
        for (std::size_t cell = 0; cell < 2; ++cell) {
            // The rows are kept so that refreshCounts() can change their values in place. It does
            // not touch the titles, which are set only here.
            cells_[row][cell] = new tamsel::PreferencesValueRow(counts[row][cell].title, counts[row][cell].value);
            grid->addWidget(cells_[row][cell], int(row), int(cell));
        }
    }
    // Each firing counts again and arms the timer for the next end, so one shot at a time is
    // enough.
    restTimer_.setSingleShot(true);
    connect(&restTimer_, &QTimer::timeout, this, &DataPane::refreshCounts);
    data->add(gridHolder);
    column->addWidget(data);
    // Both values must be set before rebuildStatus(), which builds the row from them. refresh()
    // later compares against them to see whether the row is out of date.
    shown_ = dataPaneStatus(parts_.userData.cloudState());
    shownDetail_ = failureDetail(parts_.userData);
    rebuildStatus();
    // The rows already have values; this call is also what arms the timer for the first rest to
    // end.
    refreshCounts();
}

void DataPane::rebuildStatus() {
    // On the first call there is no row yet. Later the old row is taken out of the layout and
    // deleted before its successor is added, so the slot holds one row at a time.
    if (status_ != nullptr) {
        statusSlot_->removeWidget(status_);
        delete status_;
    }
    QWidget* retry = nullptr;
    if (shown_.offersRetry) {
        auto* button = tamsel::makePreferencesButton(tr("Try folder sync again"));
        connect(button, &QAbstractButton::clicked, this, [this] {
            // The coordinator is looked up at each click instead of being captured, because there
            // may be none by then.
            if (UserCloudCoordinator* cloud = parts_.userData.cloud()) cloud->schedule();
        });
        retry = button;
    }
    status_ = new tamsel::PreferencesStatusRow(shown_.status, shown_.title, shownDetail_, retry);
    statusSlot_->addWidget(status_);
}

void DataPane::refresh() {
    const DataPaneStatus status = dataPaneStatus(parts_.userData.cloudState());
    std::optional<QString> detail = failureDetail(parts_.userData);
    // The status row is rebuilt only when its status or detail changed. The counts below are
    // refreshed either way, since they can change on their own.
    if (status != shown_ || detail != shownDetail_) {
        shown_ = status;
        shownDetail_ = std::move(detail);
        rebuildStatus();
    }
    refreshCounts();
}

void DataPane::refreshCounts() {
    // One reading of the clock serves both the counts and the search for the next end, so a rest
    // cannot be counted as running and yet be missed by the timer.
    const Date now = parts_.wallClock.now();
    const UserSnapshot& snapshot = parts_.userData.snapshot();
    const DataPaneCounts counts = dataPaneCounts(UserDataCounts(snapshot, now), locale());
    for (std::size_t row = 0; row < counts.size(); ++row) {
        for (std::size_t cell = 0; cell < 2; ++cell) cells_[row][cell]->setValue(counts[row][cell].value);
    }
    // The resting count drops when a rest ends, which no model signals: count again then.
    std::optional<Date> nextEnd;
    for (const TrackPreference& preference : snapshot.preferences) {
        // Keeps the earliest end among the rests still running. The dereference relies on a
        // resting preference having an end. With rests ending in 5 and 20 minutes, the timer is
        // set for the first, and the count made then finds the second.
        if (preference.isResting(now) && (!nextEnd || *preference.restingUntil < *nextEnd)) nextEnd = preference.restingUntil;
    }
    // Stopped before the early return, so that an earlier timer does not stay armed when no rest
    // is left.
    restTimer_.stop();
    if (!nextEnd) return;
    // Timers take at most about 24 days; a later end arms again when this one fires.
    const double milliseconds = std::min(nextEnd->timeIntervalSince(now) * 1000 + 1, 2.0e9);
    // The cast drops fractions, so the added millisecond keeps the timer from being set short of
    // the end: 1.5 seconds gives 1501. A rest of 30 days is capped at 2,000,000,000 ms, about 23
    // days, which still fits an int. The lower bound keeps the interval at 1 ms or more.
    restTimer_.start(static_cast<int>(std::max(milliseconds, 1.0)));
}

}  // namespace lorvane
