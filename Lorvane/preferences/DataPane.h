// The Data pane: the iCloud sync status with its retry, what travels through iCloud, and the
// counts of the user's data on this computer, computed for the moment of drawing.
#pragma once

// Qt's headers first: moc parses the standard <concepts> header only after Qt's own.
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "Lorvane/preferences/DataPaneState.h"
#include "Lorvane/preferences/PreferencesParts.h"
#include "TamselUI/PreferencesRows.h"

#include <array>

namespace lorvane {

class DataPane final : public QWidget {
    Q_OBJECT
public:
    explicit DataPane(PreferencesParts parts, QWidget* parent = nullptr);

    void refresh();
    tamsel::PreferencesStatusRow* statusRow() const { return status_; }
    tamsel::PreferencesValueRow* countRow(std::size_t row, std::size_t cell) const { return cells_[row][cell]; }
    // Armed for the end of the next rest while one lasts: nothing signals that moment.
    QTimer& restTimer() { return restTimer_; }

private:
    void rebuildStatus();
    void refreshCounts();

    PreferencesParts parts_;
    DataPaneStatus shown_;
    std::optional<QString> shownDetail_;
    QVBoxLayout* statusSlot_;
    QPointer<tamsel::PreferencesStatusRow> status_;
    std::array<std::array<tamsel::PreferencesValueRow*, 2>, 5> cells_{};
    QTimer restTimer_;
};

}  // namespace lorvane
