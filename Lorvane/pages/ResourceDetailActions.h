// The actions of a resource page: Play, Shuffle, Station and Pin, shown and enabled as their
// state says. In a compact or narrow collection bar the secondary ones keep only their icons.
#pragma once

#include <QWidget>

#include <optional>

#include "Lorvane/pages/CollectionBarDensity.h"
#include "Lorvane/pages/DetailActionsState.h"

namespace lorvane {

class SessionButton;

class ResourceDetailActions final : public QWidget {
    Q_OBJECT
public:
    explicit ResourceDetailActions(QWidget* parent = nullptr);

    void apply(const DetailActionsState& state);
    void setDensity(std::optional<CollectionBarDensity> density);
    const DetailActionsState& state() const { return state_; }

    SessionButton* play() const { return play_; }
    SessionButton* shuffle() const { return shuffle_; }
    SessionButton* station() const { return station_; }
    SessionButton* pin() const { return pin_; }

signals:
    void playRequested();
    void shuffleRequested();
    void stationRequested();
    void pinRequested();

private:
    void applyLabels();

    DetailActionsState state_{};
    std::optional<CollectionBarDensity> density_{};
    SessionButton* play_{};
    SessionButton* shuffle_{};
    SessionButton* station_{};
    SessionButton* pin_{};
};

}  // namespace lorvane
