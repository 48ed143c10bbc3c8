// Plays from the open page: the queue from a chosen song, the whole page in order or shuffled,
// a station, and the occurrences of a catalog playlist page. Holds no state of its own.
#pragma once

#include <functional>
#include <optional>
#include <random>

#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/navigation/NavigationPlayback.h"
#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/navigation/OpenPage.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/QueueState.h"

namespace lorvane {

class PagePlayback {
public:
    // Gives the generator a shuffle draws from.
    using Shuffler = std::function<std::optional<QueueState>(const std::vector<QueueEntry>&, bool,
                                                             const QueueState::Allows&)>;

    PagePlayback(OpenPage& page, BrowseList& list, NavigationUserData& userData, NavigationPlayback& playback);

    QueueState queue(const Track& chosen) const;
    std::optional<LocalPlaylist> localPlaylist(const UUID& id) const;
    async::Task<void> playFromStart() const;
    async::Task<void> playResource(bool shuffled) const;
    async::Task<void> playOccurrences(UUID occurrence) const;
    async::Task<void> playResourceDetail() const;

    // The system random generator unless a test installs its own.
    Shuffler shuffle;

private:
    BrowseTrackList sourceSongs() const;
    QueueState::Allows allows() const;

    OpenPage& page_;
    BrowseList& list_;
    NavigationUserData& userData_;
    NavigationPlayback& playback_;
};

}  // namespace lorvane
