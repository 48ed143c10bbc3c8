// The song actions menu of one song, built when it opens from the models of that moment; it acts
// on that song only, whatever is selected.
#pragma once

#include <QMenu>

#include "Lorvane/tracks/TrackRowModels.h"

namespace lorvane {

class TrackActionsMenu final : public QMenu {
    Q_OBJECT

public:
    TrackActionsMenu(const Track& track, TrackRowModels& models, QWidget* parent = nullptr);

    // "&" doubled, so a name shows as written and takes no accelerator.
    static QString actionText(const QString& text);
};

}  // namespace lorvane
