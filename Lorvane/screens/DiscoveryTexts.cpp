// The discovery text table.
#include "Lorvane/screens/DiscoveryTexts.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// The switch has no default branch, so a compiler that warns about unhandled enumerators points to
// a key added without its text. What comes back is a string literal that lives as long as the
// program, so a caller neither copies nor frees it.
const char* discoveryText(DiscoveryTextKey key) {
    using K = DiscoveryTextKey;
    switch (key) {
        case K::universeHeadline: return "Your universe, in motion.";
        case K::universeSubtitle: return "New releases and new connections, starting with your artists.";
        case K::yourUniverse: return "Your universe";
        case K::forYou: return "For you";
        case K::albumsForYou: return "Albums for you";
        case K::playlistsInMotion: return "Playlists in motion";
        case K::connectionTitle: return "A connection from your universe";
        case K::connectionExplanation: return "Connected artists in Apple Music. A new direction to explore.";
        case K::selectedByFooter: return "Selected by Lorvane \u00B7 Content from Apple Music";
        case K::exploreArtist: return "Explore %@";
        case K::viaArtist: return "Via %@";
        // Two placeholders, so two names are needed, in this order: the artist the connection
        // starts from, then the one it leads to.
        case K::showConnection: return "Show the connection from %@ to %@";
        case K::chooseArtists: return "Choose artists";
        case K::artistsThatOpenPaths: return "Artists that open paths";
        case K::pinnedRoot: return "Pinned in Lorvane";
        case K::favoriteRoot: return "Favorite imported from Apple Music";
        case K::useInDiscoveries: return "Use in discoveries";
        case K::learnFromListening: return "Learn from my listening in Lorvane";
        case K::learningExplanation:
            return "Your likes and listening help shape the selection. Short listens are not dislikes.";
        case K::startOver: return "Start discoveries over";
        case K::startOverExplanation:
            return "Only learning and previously shown items are cleared. Your pins, likes and history stay.";
        case K::learningPrivacy: return "Learning stays in Lorvane. Nothing is sent to Dunmerrow.";
        case K::doneButton: return "Done";
        case K::loadingRecommendations: return "Loading recommendations\u2026";
        case K::updatingSelection: return "Updating. Your previous selection is still here.";
        case K::updateFailed: return "Could not update. Your previous selection is still here.";
        case K::loadFailed: return "Could not find discoveries. Try again in a moment.";
        case K::tryAgain: return "Try again";
        case K::startWithArtists: return "Start with your artists";
        case K::startWithArtistsMessage: return "Choose artists or import favorites to open your first paths.";
        case K::noNewPaths: return "No new paths this time. Your music is still here.";
        case K::moreFromArtist: return "More from this artist";
        case K::lessFromArtist: return "Less from this artist";
        case K::pinArtistsHint: return "Pin artists to open new paths. Your Apple Music favorites stay unchanged.";
    }
    // A valid key returns inside the switch. This line serves a number cast to the enum that
    // matches no enumerator, where running off the end of the function would be undefined.
    return "";
}

// The text is translated first and filled afterwards, so the lookup sees the fixed English wording
// and a translation may move the placeholder. `exploreArtist` with the name "Mira" gives "Explore
// Mira". With no names the text skips `format` and comes back as it is, so a key with a
// placeholder called that way still shows its "%@".
QString discoveryString(DiscoveryTextKey key, const QStringList& names) {
    const QString text = tr(discoveryText(key));
    return names.isEmpty() ? text : format(text, names);
}

}  // namespace lorvane
