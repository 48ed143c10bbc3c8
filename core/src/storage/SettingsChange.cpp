// A settings save's changed fields, applied and taken back one by one.
#include "LorvaneCore/storage/SettingsChange.h"

#include <array>

namespace lorvane {

namespace {

struct Field {
    bool (*differs)(const SettingsEnvelope&, const SettingsEnvelope&);
    void (*copy)(const SettingsEnvelope& from, SettingsEnvelope& to);
};

// One field reached through `Reach`, a lambda without captures that answers the field of any envelope.
template <class Reach>
constexpr Field field(Reach) {
    return Field{[](const SettingsEnvelope& a, const SettingsEnvelope& b) { return !(Reach{}(a) == Reach{}(b)); },
                 [](const SettingsEnvelope& from, SettingsEnvelope& to) { Reach{}(to) = Reach{}(from); }};
}

// Every field of the document; a field added to SettingsEnvelope or AppSettings belongs here.
const std::array<Field, SettingsChange::fieldCount> fields = {
    field([](auto& e) -> auto& { return e.version; }),
    field([](auto& e) -> auto& { return e.settings.importLibrary; }),
    field([](auto& e) -> auto& { return e.settings.syncLikes; }),
    field([](auto& e) -> auto& { return e.settings.syncDislikes; }),
    field([](auto& e) -> auto& { return e.settings.contributesToListeningHistory; }),
    field([](auto& e) -> auto& { return e.settings.background; }),
    field([](auto& e) -> auto& { return e.settings.continuesWithStation; }),
    // The pending ratings go as one list: a later save's list already holds what it kept of an earlier one.
    field([](auto& e) -> auto& { return e.outbox; }),
    field([](auto& e) -> auto& { return e.ratingsSyncedAt; }),
    field([](auto& e) -> auto& { return e.libraryImportStartedAt; }),
    field([](auto& e) -> auto& { return e.importWelcomeDismissed; }),
    field([](auto& e) -> auto& { return e.listeningHistoryNoticeDismissed; }),
};

}  // namespace

SettingsChange::SettingsChange(const SettingsEnvelope& before, const SettingsEnvelope& after) : after_(after) {
    for (std::size_t index = 0; index < fields.size(); ++index) changed_[index] = fields[index].differs(before, after);
}

SettingsEnvelope SettingsChange::appliedTo(SettingsEnvelope onto) const {
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (changed_[index]) fields[index].copy(after_, onto);
    }
    return onto;
}

SettingsEnvelope SettingsChange::takenBack(SettingsEnvelope current, const SettingsEnvelope& kept) const {
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (changed_[index]) fields[index].copy(kept, current);
    }
    return current;
}

}  // namespace lorvane
