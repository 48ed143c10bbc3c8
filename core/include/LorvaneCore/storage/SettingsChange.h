// SettingsChange: what one save made of the settings document, field by field, so that a save the
// disk refused can be taken back out of the documents made after it without undoing theirs.
#pragma once

#include <bitset>

#include "LorvaneCore/storage/SettingsEnvelope.h"

namespace lorvane {

class SettingsChange {
public:
    // The fields `after` holds otherwise than `before`.
    SettingsChange(const SettingsEnvelope& before, const SettingsEnvelope& after);

    // `onto` with the fields of this change set as it set them.
    SettingsEnvelope appliedTo(SettingsEnvelope onto) const;
    // `current` with each field of this change taken from `kept` instead; the other fields stay.
    SettingsEnvelope takenBack(SettingsEnvelope current, const SettingsEnvelope& kept) const;

    // How many fields the document has, each changed or not.
    static constexpr std::size_t fieldCount = 12;

private:
    SettingsEnvelope after_;
    std::bitset<fieldCount> changed_;
};

}  // namespace lorvane
