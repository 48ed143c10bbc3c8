// A plain place holder for a part of the window whose screen is not built yet: empty space of the
// part's size with its name in muted grey.
#pragma once

#include <QWidget>

namespace lorvane {

class StandInSlot final : public QWidget {
    Q_OBJECT
public:
    StandInSlot(const QString& name, int fixedHeight = -1, QWidget* parent = nullptr);
};

}  // namespace lorvane
