// Taste's reads and writes passed on to UserData, the snapshot being UserData's own shared one.
#include "Lorvane/taste/UserDataTasteUserData.h"

namespace lorvane {

// Narrows UserData's settings envelope to its two rating fields on reads and widens it again on
// writes. Both envelope reads copy those fields out, while the three envelope writes go through
// merged(). The snapshot and settings calls pass straight on, and the adapter keeps no state but
// the reference.
UserDataTasteUserData::UserDataTasteUserData(UserData& userData) : userData_(userData) {}

UserDataTasteUserData::~UserDataTasteUserData() = default;

RecordingLookup::Snapshot UserDataTasteUserData::snapshot() const { return userData_.sharedSnapshot(); }

SaveResult UserDataTasteUserData::saveSnapshot(UserSnapshot snapshot, bool syncToCloud) {
    return userData_.saveSnapshot(std::move(snapshot), syncToCloud);
}

AppSettings UserDataTasteUserData::settings() const { return userData_.settings(); }

bool UserDataTasteUserData::settingsLoaded() const { return userData_.settingsLoaded(); }

TasteUserData::RatingEnvelope UserDataTasteUserData::settingsEnvelope() const {
    const SettingsEnvelope& envelope = userData_.settingsEnvelope();
    return RatingEnvelope{envelope.outbox, envelope.ratingsSyncedAt};
}

SettingsEnvelope UserDataTasteUserData::merged(const RatingEnvelope& envelope) const {
    // Starts from the envelope as it stands at the write, not as it stood when the caller read its
    // rating fields, so other fields changed in between survive.
    SettingsEnvelope whole = userData_.settingsEnvelope();
    // The outbox is replaced whole, not joined entry by entry: passing two mutations where three
    // were held leaves two, and a default RatingEnvelope empties it.
    whole.outbox = envelope.outbox;
    whole.ratingsSyncedAt = envelope.ratingsSyncedAt;
    return whole;
}

void UserDataTasteUserData::setSettingsEnvelope(RatingEnvelope envelope) {
    userData_.setSettingsEnvelope(merged(envelope));
}

SaveResult UserDataTasteUserData::writeSettingsEnvelope(RatingEnvelope envelope) {
    return userData_.writeSettingsEnvelope(merged(envelope));
}

SaveResult UserDataTasteUserData::writeSettingsEnvelopeQuietly(RatingEnvelope envelope) {
    // Taste tells the user that Apple Music was not updated, not the settings file's own failure.
    return userData_.writeSettingsEnvelope(merged(envelope), [](std::exception_ptr) {});
}

TasteUserData::RatingEnvelope UserDataTasteUserData::writtenSettingsEnvelope() const {
    const SettingsEnvelope& envelope = userData_.writtenSettingsEnvelope();
    return RatingEnvelope{envelope.outbox, envelope.ratingsSyncedAt};
}

}  // namespace lorvane
