// The fixed texts of the rating outbox's errors.
#include "Lorvane/taste/TasteError.h"

namespace lorvane {

// Turns the stored case into the sentence shown to the user. The return after the switch repeats
// the undelivered text, so a value outside the enumerators still yields a message.
std::string TasteError::description() const {
    switch (case_) {
    case Case::ratingQueueFull:
        return "The rating sync queue is full. This change remains local. Retry pending changes in Settings.";
    case Case::ratingNotDelivered:
        return "Your rating is saved locally. Apple Music could not be updated. Retry in Settings.";
    }
    return "Your rating is saved locally. Apple Music could not be updated. Retry in Settings.";
}

}  // namespace lorvane
