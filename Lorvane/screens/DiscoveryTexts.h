// The texts of the discovery screens, named by a one-byte key: the English text of each key and
// its translation for display. "Explore %@", "Via %@" and "Show the connection from %@ to %@" are
// filled with names in one pass, so a name holding "%@" or "&" reads as written.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace lorvane {

enum class DiscoveryTextKey : std::uint8_t {
    universeHeadline,
    universeSubtitle,
    yourUniverse,
    forYou,
    albumsForYou,
    playlistsInMotion,
    connectionTitle,
    connectionExplanation,
    selectedByFooter,
    exploreArtist,
    viaArtist,
    showConnection,
    chooseArtists,
    artistsThatOpenPaths,
    pinnedRoot,
    favoriteRoot,
    useInDiscoveries,
    learnFromListening,
    learningExplanation,
    startOver,
    startOverExplanation,
    learningPrivacy,
    doneButton,
    loadingRecommendations,
    updatingSelection,
    updateFailed,
    loadFailed,
    tryAgain,
    startWithArtists,
    startWithArtistsMessage,
    noNewPaths,
    moreFromArtist,
    lessFromArtist,
    pinArtistsHint,
};

inline constexpr int discoveryTextCount = 34;

// The English text; total over the keys.
const char* discoveryText(DiscoveryTextKey key);
// The text as shown: translated, its placeholders filled with the names given.
QString discoveryString(DiscoveryTextKey key, const QStringList& names = {});

}  // namespace lorvane
