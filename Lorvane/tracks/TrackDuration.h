// The one m:ss text of a song's length or a playing position, shown by rows, the now-playing
// bar and the song pickers.
#pragma once

#include <QString>

namespace lorvane {

// Whole minutes, a colon and two-digit seconds, truncated (never rounded), capped at one day;
// anything not a finite number at or above zero reads "0:00".
QString formatTrackDuration(double seconds);

}  // namespace lorvane
