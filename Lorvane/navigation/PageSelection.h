// The selected song rows of the open page, bound to the page they were selected on: on any
// other page they count for nothing. Builds the drag payload and applies rubber-band gestures.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <QObject>

#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/navigation/OpenPage.h"
#include "Lorvane/navigation/TrackSelectionCheckpoint.h"
#include "LorvaneCore/navigation/MusicDrag.h"
#include "LorvaneCore/navigation/TrackSelection.h"

namespace lorvane {

class PageSelection final : public QObject {
    Q_OBJECT

public:
    PageSelection(OpenPage& page, BrowseList& list, NavigationUserData& userData);

    const TrackSelection& trackSelection() const { return trackSelection_; }
    const std::optional<std::string>& trackSelectionContext() const { return trackSelectionContext_; }
    // Equal values are stored silently.
    void setTrackSelection(TrackSelection selection);
    // A click applied in place (TrackSelection::apply) always notifies.
    void applyClick(const TrackSelectionID& row, TrackSelectionGesture gesture,
                    const std::vector<TrackSelectionID>& rows);

    void enterScope();
    bool contains(const Track& track, const std::optional<UUID>& occurrence) const;
    // Every selectable row of the open page in page order, beyond the shown limit too.
    std::vector<TrackSelectionID> rowIDs();
    void prune(const std::vector<TrackSelectionID>& rows);
    MusicDrag dragPayload(const Track& track, const std::optional<UUID>& occurrence,
                          const std::optional<std::vector<TrackSelectionID>>& rowOrder);
    void applyMarquee(const std::unordered_set<TrackSelectionID>& hits, const std::vector<TrackSelectionID>& rows,
                      const TrackSelectionCheckpoint& checkpoint);
    void restoreCheckpoint(const TrackSelectionCheckpoint& checkpoint);

signals:
    void trackSelectionChanged();
    void trackSelectionContextChanged();

private:
    void setTrackSelectionContext(std::optional<std::string> context);
    bool checkpointApplies(const TrackSelectionCheckpoint& checkpoint) const;
    const LocalPlaylist* openLocalPlaylist() const;

    TrackSelection trackSelection_;
    std::optional<std::string> trackSelectionContext_;
    OpenPage& page_;
    BrowseList& list_;
    NavigationUserData& userData_;
};

}  // namespace lorvane
